# shellcheck shell=bash
# A throwaway Debian 12 root made by mmdebstrap from Debian's mirrors, for building the
# package and for testing it installed. Sourced by scripts/package.sh and
# tests/package/test_package.sh; not run on its own.
#
# The root exists only while mmdebstrap runs the hooks it is given, in a temporary folder
# under build-apt-cache/ and in mount and process namespaces of its own (unshare mode):
# its /proc, /sys and /dev mounts and any process still running in it end with
# mmdebstrap, which then removes the folder, also when a hook fails. Nothing is installed
# on this machine but mmdebstrap itself. The packages downloaded are kept in
# build-apt-cache/archives/, so that the next root fetches only what is new.

zelvara_root_mirrors=(
    "deb http://deb.debian.org/debian bookworm main"
    "deb http://deb.debian.org/debian bookworm-updates main"
    "deb http://deb.debian.org/debian-security bookworm-security main"
)

# Usage: zelvara_root <checkout> <variant> <packages, comma-separated or empty> [mmdebstrap option…]
# The options are the hooks that use the root; "$1" in a hook is the root's folder.
zelvara_root() {
    local top=$1 variant=$2 include=$3
    shift 3
    local cache="$top/build-apt-cache"
    mkdir -p "$cache/archives" "$cache/tmp"
    local options=(--mode=unshare --variant="$variant" --skip=download/empty)
    [ -z "$include" ] || options+=(--include="$include")
    TMPDIR="$cache/tmp" mmdebstrap "${options[@]}" \
        --setup-hook='mkdir -p "$1/var/cache/apt/archives"' \
        --setup-hook="sync-in $cache/archives /var/cache/apt/archives" \
        "$@" \
        --customize-hook="sync-out /var/cache/apt/archives $cache/archives" \
        bookworm /dev/null "${zelvara_root_mirrors[@]}"
}

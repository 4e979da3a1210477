# shellcheck shell=bash
# The Debian 12 roots that sbuild, autopkgtest, piuparts and reprotest work in, and the
# packages they download. Sourced by scripts/package.sh and tests/package/*.sh; not run on
# its own.
#
# mmdebstrap (unshare mode) makes every root, with this machine's own apt sources for
# Debian 12 (whatever mirror or proxy apt uses here), as `apt-get indextargets` lists them.
# The roots of sbuild, autopkgtest and piuparts are tarballs in build-chroot/, made once
# and reused: each tool unpacks one afresh, brings it up to date with apt and throws it
# away afterwards (remove build-chroot/ to make them anew). The Debian packages downloaded
# are kept for the next root and the next build: in build-apt-cache/archives/, and those
# sbuild installs in build-apt-cache/sbuild/, which belongs to the id that is root in
# sbuild's roots (a subordinate id of root: packaging/own_ids.sh).

zelvara_suite=bookworm

# This machine's apt sources of Debian 12, one-line style: "deb <uri> <suite> <component>".
zelvara_sources() {
    apt-get indextargets --format '$(TARGET_OF) $(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' |
        awk -v suite="$zelvara_suite" '$1 == "deb" && ($3 == suite || index($3, suite "-") == 1)' | sort -u
}

# Usage: zelvara_mmdebstrap <checkout> <target> [mmdebstrap option…]
# A Debian 12 root from this machine's sources, written to <target> (/dev/null: only the
# options' hooks use it), its downloads taken from and kept in build-apt-cache/.
zelvara_mmdebstrap() {
    local top=$1 target=$2
    shift 2
    local cache=$top/build-apt-cache work
    mkdir -p "$cache/archives"
    work=$(mktemp -d "$cache/root-XXXXXX")
    chmod 755 "$work" # apt downloads as its own user, _apt
    zelvara_sources >"$work/sources.list"
    [ -s "$work/sources.list" ] || {
        echo "no apt source of Debian $zelvara_suite on this machine (apt-get indextargets)" >&2
        rm -rf "$work"
        return 1
    }
    echo "mmdebstrap from: $(paste -s -d ';' "$work/sources.list")" >&2
    TMPDIR=$work mmdebstrap --mode=unshare --skip=download/empty "$@" \
        --setup-hook='mkdir -p "$1/var/cache/apt/archives"' \
        --setup-hook="sync-in $cache/archives /var/cache/apt/archives" \
        --customize-hook="sync-out /var/cache/apt/archives $cache/archives" \
        "$zelvara_suite" "$target" "$work/sources.list" || {
        rm -rf "$work"
        return 1
    }
    rm -rf "$work"
}

# Usage: zelvara_chroot <checkout> <tarball name> [mmdebstrap option…]
# Prints the path of build-chroot/<tarball name>, made first when it is missing.
zelvara_chroot() {
    local top=$1 name=$2
    shift 2
    local tarball=$top/build-chroot/$name
    if [ ! -f "$tarball" ]; then
        mkdir -p "$top/build-chroot"
        echo "Making $tarball" >&2
        zelvara_mmdebstrap "$top" "$top/build-chroot/new-$name" "$@" >&2
        mv "$top/build-chroot/new-$name" "$tarball"
    fi
    echo "$tarball"
}

#!/usr/bin/env bash
# Checks with reprotest that the package is reproducible: the binary packages that sbuild
# built (scripts/package.sh) are reprotest's control build (its --control-build), and
# reprotest builds the source package once more, varied in the ways reprotest varies a
# build by default (build path, environment, kernel, CPUs, file ordering, home, locale,
# executable path, time, time zone, umask, ASLR; not the user nor the host name:
# packaging/reprotest.conf says why), compares the binary packages and, where they differ,
# shows diffoscope's report and fails. sbuild's build is the one users get; it ran in
# another root at another path, with the suite, so the comparison also shows that none of
# those changes a byte of the package.
#
# Bookworm's reprotest has no unshare server (only null, chroot, schroot, lxc, lxd, qemu
# and ssh, each needing a VM, a container or a root set up on this machine), so it runs
# with its null server inside a throwaway Debian 12 root made by mmdebstrap for it
# (packaging/debian_chroots.sh), which holds the Build-Depends, reprotest and the tools it
# varies the build with, and /dev/fuse for the file ordering's disorderfs.
# The varied build skips the test suite (nocheck): the tests write no byte of the package
# and sbuild's build has run them.
# Usage: tests/package/reproducible.sh <zelvara_<version>.dsc>   (the source package
#        scripts/package.sh made, with sbuild's binary packages beside it; reprotest's
#        output goes to reprotest/ beside it)
set -euo pipefail
[ "$(id -u)" -eq 0 ] || exec sudo bash "$0" "$@"
top=$(cd "$(dirname "$0")/../.." && pwd)
dsc=$(readlink -f "$1")
folder=$(dirname "$dsc")
export LC_ALL=C.UTF-8
unset LANG LANGUAGE

bash "$top/scripts/need_packages.sh" deb_build
# shellcheck source=../../packaging/debian_chroots.sh
source "$top/packaging/debian_chroots.sh"

rm -rf "$folder/reprotest"
mkdir -p "$folder/reprotest"
sources=("$dsc" "$folder"/*.orig.tar.* "$folder"/*.debian.tar.*)
# The control build, laid out as reprotest lays out its own builds' artifacts:
# <build>/source-root/<package>.deb, every time stamp 0 and the modes of a umask 022.
version=$(sed -n 's/^Version: //p' "$dsc")
mapfile -t control < <(find "$folder" -maxdepth 1 -name "*_${version}_*.deb" | sort)
[ ${#control[@]} -gt 0 ] || {
    echo "reproducible: no binary package of $version beside $dsc: run scripts/package.sh first" >&2
    exit 1
}
if ! zelvara_mmdebstrap "$top" /dev/null --variant=buildd \
    --include=reprotest,diffoscope-minimal,disorderfs,fakeroot,faketime,locales-all \
    --customize-hook='mkdir -p "$1/srv/source" && { [ -c "$1/dev/fuse" ] || mknod -m 666 "$1/dev/fuse" c 10 229; }' \
    --customize-hook="copy-in ${sources[*]} $top/packaging/reprotest.conf /srv/source" \
    --customize-hook='mkdir -p "$1/srv/control/source-root"' \
    --customize-hook="copy-in ${control[*]} /srv/control/source-root" \
    --customize-hook='chmod 644 "$1"/srv/control/source-root/* && touch -d @0 "$1"/srv/control/source-root/* "$1/srv/control/source-root" "$1/srv/control"' \
    --customize-hook="chroot \"\$1\" env DEBIAN_FRONTEND=noninteractive apt-get -q -y --no-install-recommends \
        build-dep -Pnocheck /srv/source/$(basename "$dsc")" \
    --customize-hook="chroot \"\$1\" sh -c 'cd /srv/source && reprotest -f reprotest.conf \
        --control-build /srv/control --store-dir /srv/reprotest $(basename "$dsc") -- null' >$folder/reprotest.log 2>&1" \
    --customize-hook="sync-out /srv/reprotest $folder/reprotest"; then
    tail -n 400 "$folder/reprotest.log" >&2 || true
    echo "reproducible: reprotest found the two builds differ, or could not build; its log is $folder/reprotest.log" >&2
    exit 1
fi
grep -E '^(Reproduction successful|[0-9a-f]{64} )' "$folder/reprotest.log" || true
echo "reproducible: reprotest built $(basename "$dsc") again, varied, to the bytes sbuild built"

#!/usr/bin/env bash
# Checks with reprotest that the package is reproducible: it builds the source package
# twice, the second build varied in the ways reprotest varies a build by default (build
# path, environment, kernel, CPUs, file ordering, home, locale, executable path, time,
# time zone, umask, ASLR; not the user nor the host name: packaging/reprotest.conf says
# why), compares the binary packages and, where they differ, shows diffoscope's report
# and fails.
#
# Bookworm's reprotest has no unshare server (only null, chroot, schroot, lxc, lxd, qemu
# and ssh, each needing a VM, a container or a root set up on this machine), so it runs
# with its null server inside a throwaway Debian 12 root made by mmdebstrap for it
# (packaging/debian_chroots.sh), which holds the Build-Depends, reprotest and the tools it
# varies the build with, and /dev/fuse for the file ordering's disorderfs.
# Both builds skip the test suite (nocheck): the tests write no byte of the package,
# sbuild's build has run them, and two more runs would cost CI minutes it needs.
# Usage: tests/package/reproducible.sh <zelvara_<version>.dsc>   (the source package
#        scripts/package.sh made; reprotest's output goes to reprotest/ beside it)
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
if ! zelvara_mmdebstrap "$top" /dev/null --variant=buildd \
    --include=reprotest,diffoscope-minimal,disorderfs,fakeroot,faketime,locales-all \
    --customize-hook='mkdir -p "$1/srv/source" && { [ -c "$1/dev/fuse" ] || mknod -m 666 "$1/dev/fuse" c 10 229; }' \
    --customize-hook="copy-in ${sources[*]} $top/packaging/reprotest.conf /srv/source" \
    --customize-hook="chroot \"\$1\" env DEBIAN_FRONTEND=noninteractive apt-get -q -y --no-install-recommends \
        build-dep -Pnocheck /srv/source/$(basename "$dsc")" \
    --customize-hook="chroot \"\$1\" sh -c 'cd /srv/source && reprotest -f reprotest.conf \
        --store-dir /srv/reprotest $(basename "$dsc") -- null' >$folder/reprotest.log 2>&1" \
    --customize-hook="sync-out /srv/reprotest $folder/reprotest"; then
    tail -n 400 "$folder/reprotest.log" >&2 || true
    echo "reproducible: reprotest found the two builds differ, or could not build; its log is $folder/reprotest.log" >&2
    exit 1
fi
grep -E '^(Reproduction successful|[0-9a-f]{64} )' "$folder/reprotest.log" || true
echo "reproducible: reprotest built $(basename "$dsc") twice, varied, to the same bytes"

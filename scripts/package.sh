#!/usr/bin/env bash
# Builds Zelvara's Debian source package from the checkout and its binary packages with
# sbuild, in unshare mode, in a fresh Debian 12 root holding only build-essential and the
# Build-Depends. The upstream tarball is the checkout's tracked files less debian/ (see
# debian/README.source); `dpkg-source -b` makes the source package from it and debian/.
# The build runs the test suite (dh_auto_test) unless DEB_BUILD_OPTIONS holds nocheck.
# Only the build roots are made here (packaging/debian_chroots.sh); sbuild's settings are
# packaging/sbuild.conf. This machine gains the tools' packages and nothing else.
#
# Usage: scripts/package.sh [folder]        (default build-deb, or DEB_BUILD_DIR)
# The folder is emptied, then holds the source package (.dsc, .orig.tar.xz,
# .debian.tar.xz), the binary packages, .buildinfo, .changes and sbuild's log,
# zelvara_<version>_<arch>.build. The last line printed is the path of the .deb.
set -euo pipefail
[ "$(id -u)" -eq 0 ] || exec sudo --preserve-env=DEB_BUILD_OPTIONS,DEB_BUILD_DIR bash "$0" "$@"
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
export LC_ALL=C.UTF-8
unset LANG LANGUAGE

bash scripts/need_packages.sh deb deb_build
# shellcheck source=../packaging/debian_chroots.sh
source packaging/debian_chroots.sh

out=$(realpath -m "${1:-${DEB_BUILD_DIR:-build-deb}}")
version=$(dpkg-parsechangelog -SVersion)
upstream=${version%-*}
arch=$(dpkg --print-architecture)
rm -rf "$out"
mkdir -p "$out/stage"

# The same files always give the same bytes: folders and files in name order, root's,
# modes from the files' own executable bits alone, and every time stamp the date of the
# latest changelog entry.
stamp=$(dpkg-parsechangelog -STimestamp)
pack() { # <prefix> <git pathspec…>: the tracked files and their folders, as a tar on stdout
    local prefix=$1
    shift
    git -c core.quotePath=off ls-files -- "$@" |
        awk -F/ '{ path = ""; for (i = 1; i < NF; i++) { path = path $i "/"; print path } print }' |
        sort -u | tar --create --no-recursion --verbatim-files-from --files-from=- --owner=0 --group=0 \
        --numeric-owner --mode=u+rw,go=rX --mtime="@$stamp" --transform="s,^,$prefix," --file=-
}
pack "zelvara-$upstream/" . ':!:debian' | xz -6 -T1 >"$out/zelvara_$upstream.orig.tar.xz"
(umask 022 && tar -xf "$out/zelvara_$upstream.orig.tar.xz" -C "$out/stage" &&
    pack "" debian | tar -xf - -C "$out/stage/zelvara-$upstream")
(cd "$out" && dpkg-source -b "stage/zelvara-$upstream" >/dev/null)
rm -rf "$out/stage"
dsc=$out/zelvara_$version.dsc

chroot=$(zelvara_chroot "$top" "$zelvara_suite-buildd.tar" --variant=buildd)
echo "Building $dsc with sbuild; its log is $out/zelvara_${version}_$arch.build"
# The downloads are kept by the root's own root user, a subordinate id of root here.
mkdir -p build-apt-cache/sbuild
bash packaging/own_ids.sh sh -c 'chown -R "$ZELVARA_SUBUID" build-apt-cache/sbuild && exec "$@"' sh \
    env SBUILD_CONFIG="$top/packaging/sbuild.conf" ZELVARA_APT_CACHE="$top/build-apt-cache/sbuild" \
    sbuild --chroot="$chroot" --dist="$zelvara_suite" --build-dir="$out" "$dsc" >/dev/null ||
    {
        tail -n 60 "$out/zelvara_${version}_$arch.build" >&2 || true
        echo "package.sh: sbuild could not build the package; its whole log is $out/zelvara_${version}_$arch.build" >&2
        exit 1
    }
deb=$out/zelvara_${version}_$arch.deb
[ -f "$deb" ] || { echo "package.sh: no $deb after the build" >&2 && exit 1; }
echo "$deb"

#!/usr/bin/env bash
# Checks the Debian packages that scripts/package.sh built, each check by Debian's own tool:
# - lintian on the source package, the binary packages and the .changes: an error fails,
#   and so does a warning that packaging/lintian-warnings.md does not list;
# - blhc on sbuild's log: every compiler and linker call got the hardening flags;
# - appstreamcli and desktop-file-validate on the AppStream data and the desktop entry;
# - piuparts: the package installed into, and purged from, a fresh Debian 12 root, leaving
#   no file behind, no file owned by another package, maintainer scripts that work (and
#   upgraded from the archive's version, where the archive has one: it has none yet);
# - autopkgtest: debian/tests run against the package, in a root that autopkgtest's
#   unshare server unpacks afresh with only the tests' Depends installed.
# The roots are build-chroot/'s tarballs (packaging/debian_chroots.sh); this machine's
# packages and users stay as they were.
# Usage: test_package.sh <zelvara_<version>_<arch>.changes>   (beside the source package)
set -euo pipefail
[ "$(id -u)" -eq 0 ] || exec sudo bash "$0" "$@"
top=$(cd "$(dirname "$0")/../.." && pwd)
changes=$(readlink -f "$1")
folder=$(dirname "$changes")
export LC_ALL=C.UTF-8
unset LANG LANGUAGE
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

bash "$top/scripts/need_packages.sh" deb_build deb_check
# shellcheck source=../../packaging/debian_chroots.sh
source "$top/packaging/debian_chroots.sh"
version=$(dpkg-parsechangelog -l "$top/debian/changelog" -SVersion)
dsc=$folder/zelvara_$version.dsc
deb=$(sed -n 's/^ [0-9a-f]\{32\} [0-9]* [^ ]* [^ ]* \(zelvara_[^ ]*\.deb\)$/\1/p' "$changes")
deb=$folder/$deb
log=${changes%.changes}.build
for file in "$dsc" "$deb" "$log"; do [ -f "$file" ] || fail "no $file"; done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0

lintian --fail-on error --display-info "$dsc" "$changes" | tee "$work/lintian" || fail "lintian reports errors"
for tag in $(sed -n 's/^W: zelvara[^:]*: \([^ ]*\).*/\1/p' "$work/lintian" | sort -u); do
    grep -q "^- \`$tag\`" "$top/packaging/lintian-warnings.md" ||
        fail "lintian warns $tag, which packaging/lintian-warnings.md does not list"
done
passed=$((passed + 1))

blhc --all --debian --line-numbers "$log" || fail "blhc: the build log shows calls without the hardening flags"
passed=$((passed + 1))

dpkg-deb -x "$deb" "$work/root"
appstreamcli validate --no-net "$work"/root/usr/share/metainfo/*.metainfo.xml || fail "AppStream data not valid"
desktop-file-validate "$work/root/usr/share/applications/zelvara.desktop" || fail "desktop entry not valid"
passed=$((passed + 1))

minbase=$(zelvara_chroot "$top" "$zelvara_suite-minbase.tar.gz" --variant=minbase)
piuparts --basetgz="$minbase" --keep-sources-list --distribution="$zelvara_suite" \
    --log-file="$folder/piuparts.log" "$changes" >/dev/null ||
    { tail -n 60 "$folder/piuparts.log" >&2; fail "piuparts: see $folder/piuparts.log"; }
grep -E "INFO: (PASS|apt-cache does not know)|WARN" "$folder/piuparts.log" || true
passed=$((passed + 1))

apt_root=$(zelvara_chroot "$top" "$zelvara_suite-apt.tar" --variant=apt)
rm -rf "$folder/autopkgtest"
bash "$top/packaging/own_ids.sh" autopkgtest --apt-upgrade --output-dir="$folder/autopkgtest" "$dsc" "$deb" -- \
    unshare --tarball="$apt_root" --bind "$top/build-apt-cache/archives" /var/cache/apt/archives ||
    fail "autopkgtest: see $folder/autopkgtest/log"
passed=$((passed + 1))

echo "package: $passed passed, 0 failed"

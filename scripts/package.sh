#!/usr/bin/env bash
# Builds Zelvara's Debian source and binary packages as Debian builds them. The upstream
# tarball is the checkout's tracked files less debian/ (see debian/README.source); in a
# fresh Debian 12 root holding only build-essential and the Build-Depends (installed there
# by `apt-get build-dep`), an ordinary user unpacks it in a new folder, adds debian/ and
# runs `dpkg-buildpackage -us -uc`. The root is thrown away afterwards (see
# packaging/debian_root.sh): this machine gains mmdebstrap and nothing else. The build
# keeps the caller's umask, locale (LC_ALL, LANG), time zone (TZ) and DEB_BUILD_OPTIONS.
#
# Usage: scripts/package.sh [folder]        (default build-deb, or DEB_BUILD_DIR)
# The folder is emptied, then holds the source package (.dsc, .orig.tar.xz,
# .debian.tar.xz), the binary packages, .buildinfo, .changes and build.log. The last line
# printed is the path of zelvara_<version>_<arch>.deb.
set -euo pipefail
[ "$(id -u)" -eq 0 ] || exec sudo --preserve-env=LC_ALL,LANG,TZ,DEB_BUILD_OPTIONS,DEB_BUILD_DIR bash "$0" "$@"
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

# What the build keeps of the caller's environment; the rest of it stays outside the root.
# Here, on this machine, the tools run in the C locale: the build's may exist only there.
kept=(PATH=/usr/sbin:/usr/bin:/sbin:/bin)
for name in TZ LANG LC_ALL DEB_BUILD_OPTIONS; do
    [ -z "${!name:-}" ] || kept+=("$name=${!name}")
done
export LC_ALL=C.UTF-8
unset LANG LANGUAGE

bash scripts/need_packages.sh deb deb_root
# shellcheck source=../packaging/debian_root.sh
source packaging/debian_root.sh

out=$(realpath -m "${1:-${DEB_BUILD_DIR:-build-deb}}")
version=$(dpkg-parsechangelog -SVersion)
upstream=${version%-*}
orig=zelvara_$upstream.orig.tar.xz
deb="$out/zelvara_${version}_$(dpkg --print-architecture).deb"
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
pack "zelvara-$upstream/" . ':!:debian' | xz -6 -T1 >"$out/$orig"
pack "" debian >"$out/stage/debian.tar"

# Run in the root, as root there: the build user, the Build-Depends, the locale, the build.
cat >"$out/stage/build.sh" <<'EOF'
set -eu
umask_value=$1 orig=$2 tree=$3 name=$4
# The build's locale is made here if it must be; until the build the tools run in C.
lang=${LANG:-} lc_all=${LC_ALL:-}
export LC_ALL=C.UTF-8
unset LANG
# An ordinary user builds, in a folder named after the one on this machine and new at
# every build.
echo 'builder:x:1000:1000:package builder:/build:/bin/sh' >>/etc/passwd
echo 'builder:x:1000:' >>/etc/group
dir=$(mktemp -d "/build/$name-XXXXXX")
chmod 755 /build "$dir"
mv "/build/$orig" /build/debian.tar "$dir"
chown -R builder:builder /build
as_builder() {
    setpriv --reuid=1000 --regid=1000 --clear-groups env -i HOME=/build PATH=/usr/bin:/bin \
        ${DEB_BUILD_OPTIONS:+DEB_BUILD_OPTIONS="$DEB_BUILD_OPTIONS"} ${TZ:+TZ="$TZ"} \
        ${lang:+LANG="$lang"} ${lc_all:+LC_ALL="$lc_all"} sh -c "umask $umask_value && cd '$dir' && $1"
}
# The modes are the tarballs' own, so that the source package is the same whatever the umask;
# what the build itself writes is written under the umask.
as_builder "tar -xpf '$orig' && tar -xpf debian.tar -C '$tree'"
DEBIAN_FRONTEND=noninteractive apt-get -q -y --no-install-recommends build-dep "$dir/$tree"
for locale in $lang $lc_all; do
    case $locale in
    C | POSIX | C.UTF-8 | C.utf8) ;;
    *.UTF-8 | *.utf8)
        [ -d /usr/share/i18n/locales ] ||
            DEBIAN_FRONTEND=noninteractive apt-get -q -y --no-install-recommends install locales
        localedef -i "${locale%%.*}" -f UTF-8 "$locale"
        ;;
    *) echo "the build takes a UTF-8 locale or C, not $locale" >&2 && exit 1 ;;
    esac
done
as_builder "cd '$tree' && dpkg-buildpackage -us -uc -Jauto"
mkdir /build/out
find "$dir" -maxdepth 1 -type f -exec cp {} /build/out/ \;
EOF

echo "Building the package in a fresh Debian 12 root; the build's output goes to $out/build.log"
if ! zelvara_root "$top" buildd "" \
    --customize-hook='mkdir -p "$1/build"' \
    --customize-hook="copy-in $out/$orig $out/stage/debian.tar $out/stage/build.sh /build" \
    --customize-hook="chroot \"\$1\" env -i $(printf '%q ' "${kept[@]}")sh /build/build.sh $(umask) $orig \
        zelvara-$upstream $(basename "$out") >$out/build.log 2>&1" \
    --customize-hook="sync-out /build/out $out"; then
    tail -n 60 "$out/build.log" >&2 || true
    echo "package.sh: the package could not be built; the whole log is $out/build.log" >&2
    exit 1
fi
rm -rf "$out/stage"
[ -f "$deb" ] || { echo "package.sh: no $deb after the build" >&2 && exit 1; }
echo "$deb"

#!/usr/bin/env bash
# Checks the Debian package as Debian and a Debian user meet it. First the packages as
# built: lintian on the source package, the binary packages and the .changes (an error
# fails, and so does a warning that packaging/lintian-warnings.md does not list), the
# AppStream data and the desktop entry. Then, in a fresh Debian 12 root made for this
# test and thrown away after it (packaging/debian_root.sh), the package is installed with
# apt-get and debian/tests/install-and-play runs there: an ordinary user plays one whole
# recorded run through /usr/games/zelvara in Xvfb, driven by the end-to-end test program
# built with the suite, the score must be in that user's ~/.local/share/zelvara/scores.txt,
# and apt-get purge must leave no file of the package. This machine's packages and users
# are left as they were.
# Usage: test_package.sh <zelvara_…_<arch>.changes> <tst_end_to_end program>
set -euo pipefail
[ "$(id -u)" -eq 0 ] || exec sudo bash "$0" "$@"

changes=$(readlink -f "$1")
e2e=$(readlink -f "$2")
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
folder=$(dirname "$changes")
deb=$folder/$(sed -n 's/^ [0-9a-f]\{32\} [0-9]* [^ ]* [^ ]* \(zelvara_[^ ]*\.deb\)$/\1/p' "$changes")
[ -f "$deb" ] || { echo "FAIL: no binary package named in $changes" >&2 && exit 1; }
[ -x "$e2e" ] || { echo "FAIL: no end-to-end test program $e2e" >&2 && exit 1; }

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash "$top/scripts/need_packages.sh" deb_check deb_root
# shellcheck source=../../packaging/debian_root.sh
source "$top/packaging/debian_root.sh"

# The packages as built. Lintian reads the .changes and every file it names.
lintian --fail-on error --display-info "$changes" | tee "$work/lintian" || fail "lintian reports errors"
# Each warning kept is listed, with its reason, in packaging/lintian-warnings.md.
for tag in $(sed -n 's/^W: zelvara[^:]*: \([^ ]*\).*/\1/p' "$work/lintian" | sort -u); do
    grep -q "^- \`$tag\`" "$top/packaging/lintian-warnings.md" ||
        fail "lintian warns $tag, which packaging/lintian-warnings.md does not list"
done
dpkg-deb -x "$deb" "$work/root"
appstreamcli validate --no-net "$work"/root/usr/share/metainfo/*.metainfo.xml || fail "AppStream data not valid"
desktop-file-validate "$work/root/usr/share/applications/zelvara.desktop" || fail "desktop entry not valid"

# Installed with apt-get in a Debian 12 root with nothing else but Xvfb, xdotool and the
# Qt Test library the test program needs, and played there.
test_dir=/srv/zelvara-test
zelvara_root "$top" minbase xvfb,xauth,xdotool,libqt6test6 \
    --customize-hook="mkdir -p \"\$1$test_dir\"" \
    --customize-hook="copy-in $deb $e2e $top/debian/tests/install-and-play $test_dir" \
    --customize-hook="chroot \"\$1\" env DEBIAN_FRONTEND=noninteractive apt-get -qq -y --no-install-recommends \
        install $test_dir/$(basename "$deb")" \
    --customize-hook="chroot \"\$1\" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        ZELVARA_E2E=$test_dir/$(basename "$e2e") sh $test_dir/install-and-play" ||
    fail "the package did not install, play and purge in a fresh Debian 12 root"

echo "package: 1 passed, 0 failed"

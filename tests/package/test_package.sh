#!/usr/bin/env bash
# Checks the Debian package as a Debian user meets it. First the package itself: lintian
# (an error fails), its AppStream data and its desktop entry. Then it is installed with
# apt-get (any zelvara installed before is purged first), an unprivileged user with a
# home of their own plays one whole recorded run through the installed /usr/games/zelvara
# (the end-to-end test pointed at that command), the score must be in that user's
# ~/.local/share/zelvara/scores.txt and nothing under /usr may have changed; last the
# package is purged and none of its files may remain. The package and the user are
# removed even when a step fails.
# Usage: test_package.sh <zelvara_….deb> <tst_end_to_end program>
set -euo pipefail
[ "$(id -u)" -eq 0 ] || exec sudo bash "$0" "$@"

deb=$(readlink -f "$1")
e2e=$(readlink -f "$2")
here=$(cd "$(dirname "$0")" && pwd)
user=zelvara-check
home=/home/$user
apt=(apt-get -o DPkg::Lock::Timeout=600 -y -qq)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
installed() { dpkg-query -W -f='${db:Status-Status}' zelvara 2>/dev/null | grep -qv '^not-installed$'; }
purge() { if installed; then DEBIAN_FRONTEND=noninteractive "${apt[@]}" purge zelvara >/dev/null; fi; }
drop_user() { if id "$user" >/dev/null 2>&1; then userdel --remove "$user" 2>/dev/null || userdel "$user"; fi; }

work=$(mktemp -d)
cleanup() {
    purge || echo "could not purge zelvara" >&2
    drop_user || echo "could not remove the user $user" >&2
    rm -rf "$work"
}
trap cleanup EXIT

bash "$here/../../scripts/need_packages.sh" deb_check xserver

# The package as built.
lintian --fail-on error --info "$deb" | tee "$work/lintian" || fail "lintian reports errors"
# Each warning kept is listed, with its reason, in packaging/lintian-warnings.md.
for tag in $(sed -n 's/^W: zelvara[^:]*: \([^ ]*\).*/\1/p' "$work/lintian" | sort -u); do
    grep -q "^- \`$tag\`" "$here/../../packaging/lintian-warnings.md" ||
        fail "lintian warns $tag, which packaging/lintian-warnings.md does not list"
done
dpkg-deb -x "$deb" "$work/root"
appstreamcli validate --no-net "$work"/root/usr/share/metainfo/*.metainfo.xml || fail "AppStream data not valid"
desktop-file-validate "$work/root/usr/share/applications/zelvara.desktop" || fail "desktop entry not valid"

# Installed on a machine that may have had it before.
purge
drop_user
DEBIAN_FRONTEND=noninteractive "${apt[@]}" install "$deb" >/dev/null || fail "apt-get could not install $deb"
[ "$(readlink -f /usr/games/zelvara)" = /usr/lib/zelvara/zelvara ] || fail "/usr/games/zelvara does not lead to the program"
[ -x /usr/lib/zelvara/zelvara ] && [ -f /usr/lib/zelvara/ace_of_hearts.jpg ] && [ -f /usr/lib/zelvara/ZelvaraHelp.pdf ] ||
    fail "the program folder /usr/lib/zelvara is incomplete"
dpkg -L zelvara >"$work/files"

# One recorded run by an ordinary user; the program may write only in that user's home.
useradd --create-home --home-dir "$home" --shell /bin/sh "$user"
install -m 755 "$e2e" "$work/tst_end_to_end"
chmod 755 "$work"
touch "$work/before-run"
sleep 1
(cd "$work" && runuser -u "$user" -- env -i HOME="$home" USER="$user" PATH=/usr/bin:/bin:/usr/games \
    QT_QPA_PLATFORM=xcb ZELVARA_INSTALLED_COMMAND=/usr/games/zelvara \
    xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" ./tst_end_to_end wholeRunIsRecordedAndShown) ||
    fail "the recorded run through /usr/games/zelvara failed"

scores=$home/.local/share/zelvara/scores.txt
[ -f "$scores" ] || fail "no $scores"
[ "$(stat -c %U "$scores")" = "$user" ] || fail "$scores does not belong to $user"
head -n 1 "$scores" | grep -q '^"Ada",52,' || fail "the run is not the first row of $scores"
changed=$(find /usr -newer "$work/before-run" -print)
[ -z "$changed" ] || fail "the run changed files under /usr: $changed"
if dpkg --verify zelvara | grep .; then fail "the package's files changed"; fi

# Purged, nothing of it stays.
purge
installed && fail "zelvara still installed after the purge"
while read -r path; do
    # Folders such as /usr/share/applications are shared with other packages.
    if [ -L "$path" ] || { [ -e "$path" ] && [ ! -d "$path" ]; }; then fail "left behind by the purge: $path"; fi
done <"$work/files"
for dir in /usr/lib/zelvara /usr/share/doc/zelvara; do
    [ ! -e "$dir" ] || fail "$dir left behind by the purge"
done

echo "package: 1 passed, 0 failed"

#!/usr/bin/env bash
# The Windows installer as a user meets it, under Wine: installed silently (/S) into a new
# Wine prefix, the installed program started from Program Files on Xvfb and a whole run
# played with it by keyboard through the X server (the end-to-end test of build/, xdotool),
# its entry checked in the user's own table (%APPDATA%\zelvara\scores.txt), then uninstalled
# silently: Program Files, the Start menu and the uninstall entry are left empty, the
# user's table stays.
# Usage: tests/windows/installer_end_to_end.sh build-windows-installer/zelvara-<version>-win64.exe
set -euo pipefail
installer=$(realpath "$1")
root=$(cd "$(dirname "$0")/../.." && pwd)
e2e="$root/build/tests/e2e/tst_end_to_end"
[ -x "$e2e" ] || {
    echo "installer_end_to_end.sh: $e2e is missing: build the default preset first (scripts/setup.sh)" >&2
    exit 2
}

if [ -z "${ZELVARA_INSTALLER_XVFB:-}" ]; then
    # Everything, the installer included, on one X server of its own, under a session bus
    # of its own.
    exec env ZELVARA_INSTALLER_XVFB=1 dbus-run-session -- \
        xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" bash "$0" "$@"
fi

work=$(mktemp -d)
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
finish() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

wineboot --init
user=$(wine cmd /c 'echo %USERNAME%' | tr -d '\r')
program_files="$WINEPREFIX/drive_c/Program Files/Zelvara"
start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Zelvara"
table="$WINEPREFIX/drive_c/users/$user/AppData/Roaming/zelvara/scores.txt"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zelvara'

echo "Installing $(basename "$installer") silently"
wine "$installer" /S
wineserver -w
[ -f "$program_files/zelvara.exe" ] || fail "zelvara.exe is not in Program Files"
[ -f "$program_files/platforms/qwindows.dll" ] || fail "the Windows platform plugin is missing"
[ -f "$program_files/ZelvaraHelp.pdf" ] || fail "the help document is missing"
[ "$(find "$program_files" -maxdepth 1 -name '*_of_*.jpg' | wc -l)" -eq 104 ] || fail "not every card picture is there"
[ -f "$start_menu/Zelvara.lnk" ] || fail "no Start menu entry: $(find "$WINEPREFIX/drive_c" -name '*.lnk')"
wine reg query "$uninstall_key" >/dev/null ||
    fail "no uninstall entry"
[ ! -e "$table" ] || fail "the user has a table before playing"
# The executable as Explorer and the taskbar read it: a program for the Windows subsystem (no
# console window), with its icon (type 14, the icon group) and its version information (16).
headers=$(x86_64-w64-mingw32-objdump -p "$program_files/zelvara.exe")
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "zelvara.exe is not a Windows GUI program"
resources=$(wrestool --list "$program_files/zelvara.exe")
grep -q -- '--type=14 ' <<<"$resources" || fail "zelvara.exe has no icon: $resources"
grep -q -- '--type=16 ' <<<"$resources" || fail "zelvara.exe has no version information: $resources"

echo "Playing a whole run with the installed program"
ZELVARA_INSTALLED_COMMAND="$program_files/zelvara.exe" ZELVARA_E2E_LAUNCHER=wine ZELVARA_INSTALLED_TABLE="$table" \
    QT_QPA_PLATFORM=xcb "$e2e" wholeRunIsRecordedAndShown
grep -q '^"Ada",52,' "$table" || fail "the run is not in the user's table"

echo "Uninstalling silently"
wine "$program_files/Uninstall.exe" /S
# The uninstaller runs on from a copy of itself: wait for every program of the prefix.
wineserver -w
[ ! -e "$program_files" ] || fail "left in Program Files: $(find "$program_files")"
[ ! -e "$start_menu" ] || fail "left in the Start menu: $(find "$start_menu")"
! wine reg query "$uninstall_key" >/dev/null 2>&1 ||
    fail "the uninstall entry is left"
grep -q '^"Ada",52,' "$table" || fail "the user's table went with the program"
echo "installer: installed, played, uninstalled; only the user's table is left"

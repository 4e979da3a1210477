#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a user gets: one folder with
# the program and its files side by side, a link in bin/, the desktop entry and icons,
# and a second install that leaves the user's scores.txt alone.
# Usage: test_install.sh <build-dir>
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

app=$(dirname "$(readlink -f "$prefix/bin/zelvara")")
[ -x "$app/zelvara" ] || fail "bin/zelvara does not lead to the program"
case "$app" in "$prefix"/*) ;; *) fail "the program lies outside the prefix: $app" ;; esac
[ "$(readlink "$prefix/bin/zelvara" | cut -c1)" != "/" ] || fail "bin/zelvara is not a relative link"

cards=$(find "$app" -maxdepth 1 -name '*.jpg' ! -name '*@2x.jpg' | wc -l)
[ "$cards" -eq 52 ] || fail "expected 52 card pictures beside the program, found $cards"
doubles=0
for card in "$app"/*.jpg; do
    case "$card" in *@2x.jpg) continue ;; esac
    [ -f "${card%.jpg}@2x.jpg" ] || fail "no double-density picture beside $(basename "$card")"
    doubles=$((doubles + 1))
done
[ "$doubles" -eq 52 ] || fail "expected 52 double-density card pictures, found $doubles"
for f in ace_of_hearts.jpg king_of_spades2.jpg king_of_spades2@2x.jpg 10_of_clubs.jpg scores.txt ZelvaraHelp.pdf; do
    [ -f "$app/$f" ] || fail "missing beside the program: $f"
done
# The program finds its libraries where the system keeps them and nowhere else: an empty
# entry in a library search path stands for the folder it is started from.
for program in "$build/bin/zelvara" "$app/zelvara"; do
    ! readelf -d "$program" | grep -qE 'RPATH|RUNPATH' || fail "$program carries a library search path"
done
cmp -s "$app/scores.txt" "$(dirname "$0")/../../assets/scores.txt" || fail "the first scores.txt differs from the shipped one"

desktop="$prefix/share/applications/zelvara.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
grep -qx "Exec=\"$prefix/bin/zelvara\"" "$desktop" || fail "desktop entry does not start $prefix/bin/zelvara"
grep -qx "Icon=zelvara" "$desktop" || fail "desktop entry names no icon"
for size in 16x16 22x22 24x24 32x32 32x32@2 48x48 64x64 128x128 256x256; do
    [ -f "$prefix/share/icons/hicolor/$size/apps/zelvara.png" ] || fail "no $size icon"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/zelvara.svg" ] || fail "no scalable icon"

# A user's scores survive a second install.
printf '"Kept",52,1,2\r\n' > "$app/scores.txt"
cmake --install "$build" --prefix "$prefix" >/dev/null
[ "$(cat "$app/scores.txt")" = "$(printf '"Kept",52,1,2\r\n')" ] || fail "installing again replaced scores.txt"

echo "1 passed, 0 failed"

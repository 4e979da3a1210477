#!/usr/bin/env bash
# Checks that the package is reproducible as Debian's reproducible builds define it: two
# builds of the same source with scripts/package.sh, each in a fresh Debian 12 root, in
# folders of different names, minutes apart, with a different umask, locale and time zone
# (26 hours apart, so that even the local date differs), must give byte-identical binary
# packages, and the same source package. The first build has only build-essential and the
# Build-Depends in its root, so it also shows that the Build-Depends are complete. Where
# the two differ, diffoscope (installed only then) reports how, and the check fails.
# Usage: tests/package/reproducible.sh [first folder] [second folder]
#        (default build-deb, the folder scripts/package.sh builds in, and <first>-again)
set -euo pipefail
[ "$(id -u)" -eq 0 ] || exec sudo bash "$0" "$@"
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top"

first=$(realpath -m "${1:-build-deb}")
second=$(realpath -m "${2:-$first-again}")

build() { # <folder> <umask> <locale> <time zone>
    local start=$SECONDS
    (umask "$2" && env -u LANG -u LANGUAGE LC_ALL="$3" TZ="$4" bash scripts/package.sh "$1" >/dev/null)
    echo "reproducible: built in $1 (umask $2, LC_ALL=$3, TZ=$4) in $((SECONDS - start)) s"
}
build "$first" 0022 C.UTF-8 UTC+12
build "$second" 0077 fr_CH.UTF-8 UTC-14

for orig in "$first"/*.orig.tar.*; do
    cmp -s "$orig" "$second/$(basename "$orig")" || {
        echo "reproducible: the checkout changed while the check ran: the two builds had different sources" >&2
        exit 1
    }
done
files=()
for file in "$first"/*.deb "$first"/*.dsc; do
    files+=("$(basename "$file")")
done
differ=()
for name in "${files[@]}"; do
    cmp -s "$first/$name" "$second/$name" || differ+=("$name")
done
if [ ${#differ[@]} -eq 0 ]; then
    echo "reproducible: ${files[*]} are byte for byte the same in both builds"
    exit 0
fi

echo "reproducible: the two builds differ in ${differ[*]}" >&2
bash scripts/need_packages.sh diffoscope >&2
for name in "${differ[@]}"; do
    report="$second/$name.diffoscope.txt"
    diffoscope --text "$report" --no-default-limits --max-report-size 4000000 \
        "$first/$name" "$second/$name" >/dev/null || true
    echo "---- diffoscope $first/$name $second/$name (whole report: $report)" >&2
    head -n 400 "$report" >&2
done
exit 1

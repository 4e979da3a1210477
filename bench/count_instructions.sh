#!/usr/bin/env bash
# Counts the instructions a program executes from the start of its process until it asks the
# X server to map its first window (the first call of xcb_map_window), by phase, under
# valgrind's callgrind; then ends the program. Instruction counts do not move with the load
# of the machine, as times do. Needs $DISPLAY.
#
#     count_instructions.sh OUT program [arguments…]
#
# OUT gets "key=value" lines:
#   main         process start until main: loading and relocating the libraries, static
#                initialisers (sub.resources: registering the compiled-in resources)
#   qapp         the QApplication constructor: platform plugin, X connection, input methods
#   prepare      from there until the first QImageReader is made: the program's own objects
#   picture      from there until QLabel::setPixmap has returned: finding the reader, reading
#                the resource, decoding, the pixmap (sub.decompress: decompressing the
#                resource; sub.plugins: loading image format plugins)
#   show         from there until the first map request: polish, layout, native window, show
#   total        the sum
set -euo pipefail
out=$1
shift
dir=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$dir"' EXIT

valgrind --tool=callgrind --callgrind-out-file="$dir/cg.%p" \
    --dump-before=main --dump-after='QApplication::QApplication*' \
    --dump-before='QImageReader::QImageReader*' --dump-after='QLabel::setPixmap*' \
    --dump-before=xcb_map_window "$@" >"$dir/log" 2>&1 &
pid=$!
found=""
for _ in $(seq 1200); do
    # The dump at the first map request, once written to its end.
    last=$(grep -ls 'Trigger: --dump-before=xcb_map_window' "$dir"/cg.*.* | head -1 || true)
    if [ -n "$last" ] && grep -q '^totals:' "$last"; then found=1; break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=""
[ -n "$found" ] || { echo "count_instructions: $1 mapped no window" >&2; cat "$dir/log" >&2; exit 1; }

# The dumps in order: each holds what ran since the one before; its trigger names the point
# that ended it. A phase ends at the first dump of its end point.
dumps=$(ls "$dir"/cg.*.* | awk -F. '{ print $NF " " $0 }' | sort -n | cut -d' ' -f2-)
for f in $dumps; do
    printf '%s %s\n' "$(sed -n 's/^desc: Trigger: //p' "$f" | cut -d'(' -f1)" "$(sed -n 's/^summary: //p' "$f")"
done | awk '
    BEGIN { split("--dump-before=main --dump-after=QApplication::QApplication --dump-before=QImageReader::QImageReader --dump-after=QLabel::setPixmap --dump-before=xcb_map_window", ends, " ")
            split("main qapp prepare picture show", names, " "); p = 1 }
    # A program that reads no picture goes straight to its map request: the rest is "show".
    p <= 5 && $1 == ends[5] { sum[5] += $2; p = 6; next }
    p <= 5 { sum[p] += $2; if ($1 == ends[p]) p++ }
    END { for (i = 1; i <= 5; i++) { print names[i] "=" sum[i] + 0; total += sum[i] } print "total=" total }
' >"$out"

# Parts of a phase: the inclusive cost of one function within the dump that ends the phase.
inclusive() {
    local file=$1 function=$2
    [ -n "$file" ] || { echo 0; return; }
    callgrind_annotate --inclusive=yes --threshold=100 "$file" 2>/dev/null \
        | awk -v fn="$function" 'index($0, fn) { gsub(",", "", $1); print $1; found = 1; exit } END { if (!found) print 0 }'
}
first_dump() { grep -l -- "Trigger: $1" $dumps | head -1 || true; }
echo "sub.resources=$(inclusive "$(first_dump --dump-before=main)" ':qRegisterResourceData(')" >>"$out"
picture=$(first_dump '--dump-after=QLabel::setPixmap')
echo "sub.decompress=$(inclusive "$picture" ':ZSTD_decompress ')" >>"$out"
echo "sub.plugins=$(inclusive "$picture" ':QFactoryLoader::instance(')" >>"$out"

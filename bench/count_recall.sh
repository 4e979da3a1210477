#!/usr/bin/env bash
# Counts the instructions of opening the recall window, step by step, beside those of its
# yardstick (an empty window of its size showing one picture), under valgrind's callgrind:
# bench_windows --recall-only marks the end of every step of every opening, and callgrind
# writes what ran since the previous mark as a dump of its own. Instruction counts do not move
# with the load of the machine, as times do. Needs $DISPLAY.
#
#     count_recall.sh OUT bench_windows [openings]
#
# OUT gets "key=value" lines, the median over the openings (after one untimed opening of each
# window) for recall.STEP and empty.STEP:
#   construct   the constructor; for the recall window split into
#     pictures  reading the pictures and putting them on their labels (loadDesignPicture and
#               showPicture, inclusive), the window icon included
#     widgets   the rest: the widgets, their texts, fonts and names
#   layout      polish and layout (ensurePolished, adjustSize)
#   native      the native window (winId)
#   show        centring, show, raise, activate: the map request
#   paint       the event loop until the first paint has been flushed
#   total       the sum
set -euo pipefail
out=$1
program=$2
openings=${3:-3}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

valgrind --tool=callgrind --callgrind-out-file="$dir/cg.%p" \
    "$program" --recall-only "$openings" --out "$dir/times.txt" >"$dir/log" 2>&1 \
    || { echo "count_recall: $program failed:" >&2; cat "$dir/log" >&2; exit 1; }

# Each dump names the step that ended it: "recall 2 paint".
for f in "$dir"/cg.*.*; do
    trigger=$(sed -n 's/^desc: Trigger: Client Request: //p' "$f")
    [ -n "$trigger" ] || continue
    echo "$trigger $(sed -n 's/^summary: //p' "$f") $f"
done >"$dir/steps"

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
inclusive() {
    callgrind_annotate --inclusive=yes --threshold=100 "$1" 2>/dev/null \
        | awk -v fn="$2" 'index($0, fn) { gsub(",", "", $1); print $1; found = 1; exit } END { if (!found) print 0 }'
}

: >"$out"
for who in recall empty; do
    for step in construct layout native show paint; do
        echo "$who.$step=$(awk -v w="$who" -v s="$step" '$1 == w && $2 > 0 && $3 == s { print $4 }' "$dir/steps" | median)"
    done >>"$out"
    echo "$who.total=$(awk -v w="$who" '$1 == w && $2 > 0 && $3 != "before" { t[$2] += $4 } END { for (k in t) print t[k] }' "$dir/steps" | median)" >>"$out"
done
# The recall window's pictures within its constructor.
for f in $(awk '$1 == "recall" && $2 > 0 && $3 == "construct" { print $5 }' "$dir/steps"); do
    echo $(($(inclusive "$f" ':WindowKit::loadDesignPicture(') + $(inclusive "$f" ':WindowKit::showPicture(')))
done | median | sed 's/^/recall.pictures=/' >>"$out"
construct=$(grep '^recall.construct=' "$out" | cut -d= -f2)
pictures=$(grep '^recall.pictures=' "$out" | cut -d= -f2)
echo "recall.widgets=$(awk -v c="$construct" -v p="$pictures" 'BEGIN { print c - p }')" >>"$out"

#!/usr/bin/env bash
# Peak memory of recording a run over scores files of growing size: each file is a table
# followed by zero bytes (sparse, so it takes no room), so every save reads the first
# 16 MiB and keeps a backup of the whole file, copied piece by piece. Prints a Markdown
# table; bench/results.md holds the figures.
#
#   BUILD_DIR=build   a configured build tree with the tests (scripts/setup.sh makes one)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
bash scripts/need_packages.sh bench
cmake --build "$BUILD_DIR" --target score_store_child >/dev/null
CHILD=$BUILD_DIR/tests/score_store_child
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

echo "| scores.txt | outcome | peak memory (max RSS) |"
echo "|---|---|---|"
for mib in 0 1 16 64 255 1024; do
    rm -rf "${WORK:?}"/*
    file=$WORK/scores.txt
    for i in 1 2 3 4 5 6 7 8 9; do printf '"R%s",10,1,%s\r\n' "$i" "$i"; done > "$file"
    if [ "$mib" -gt 0 ]; then truncate -s "${mib}M" "$file"; fi
    /usr/bin/time -o "$WORK/rss" -f '%M' "$CHILD" record "$file" 30 1 0 <<< "New" >"$WORK/out" 2>/dev/null || true
    rss=$(tail -1 "$WORK/rss")
    outcome=$(grep -o '^failure: .*' "$WORK/out" | head -1 | cut -c1-60 || true)
    if [ -z "$outcome" ]; then outcome="saved, $(find "$WORK" -name '*.bak' | wc -l) backup"; fi
    size="${mib} MiB (sparse)"
    if [ "$mib" -eq 0 ]; then size="nine records, 131 bytes"; fi
    echo "| $size | $outcome | $((rss / 1024)) MiB |"
done

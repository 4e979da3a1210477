#!/bin/sh
# Builds the scores file reader fuzzer (the fuzz build preset: the Clang tree of the asan
# configure preset, which the sanitizers' suite shares) and runs it for <seconds>, seeded
# with the reader's test files. The seeds are copied to a temporary corpus, so the
# repository is never written; crash inputs are kept in <build>/fuzz-artifacts/. Exits
# non-zero on a crash.
#
# Usage: tests/fuzz/run_fuzz.sh <seconds> [source-dir] [build-dir]
#   source-dir  CMake source folder (default: the repository root)
#   build-dir   build folder (default: <repository root>/build-asan)
set -eu

if [ $# -lt 1 ] || [ $# -gt 3 ]; then
    echo "usage: $0 <seconds> [source-dir] [build-dir]" >&2
    exit 2
fi
seconds=$1
case $seconds in
    '' | *[!0-9]*) echo "$0: <seconds> must be a whole number" >&2; exit 2 ;;
esac

root=$(cd "$(dirname "$0")/../.." && pwd)
source_dir=${2:-$root}
build_dir=${3:-$root/build-asan}

# Clang with its fuzzer and sanitizer runtimes, and what configuring the project needs.
bash "$root/scripts/need_packages.sh" build clang session_bus

# The asan preset of the source folder's CMakePresets.json, in the build folder given.
cmake -S "$source_dir" -B "$build_dir" --preset asan
cmake --build "$build_dir" --target fuzz_score_reader

fuzzer=$(find "$build_dir" -type f -name fuzz_score_reader -perm -u+x | head -n 1)
if [ -z "$fuzzer" ]; then
    echo "$0: fuzz_score_reader was not built (is the compiler Clang?)" >&2
    exit 1
fi

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT INT TERM
cp "$root"/tests/data/scores/* "$corpus"/
artifacts=$build_dir/fuzz-artifacts
mkdir -p "$artifacts"

status=0
"$fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" || status=$?
if [ "$status" -ne 0 ]; then
    echo "$0: the fuzzer stopped with status $status; crash inputs are in $artifacts" >&2
fi
exit "$status"

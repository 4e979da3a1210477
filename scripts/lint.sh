#!/usr/bin/env bash
# Static checks of the project's own C++ sources: clang-format (layout, .clang-format),
# clang-tidy (.clang-tidy) and cppcheck (.cppcheck-suppressions). Installs what is missing
# with apt-get, configures build-asan/ (the asan preset, the Clang tree the sanitizers and
# the fuzzer share) for the compile databases and generates there the moc output the
# sources include (the lint build preset), and exits non-zero on any finding. Where the
# sanitizers' job has built that tree already, nothing is built again.
#
#   LINT_JOBS      parallel clang-tidy and cppcheck processes (default 2)
set -uo pipefail
cd "$(dirname "$0")/.."

JOBS=${LINT_JOBS:-2}
BUILD_DIR=build-asan
TOOLS_BUILD_DIR=$BUILD_DIR/assets-tools
# Everything under these folders is ours; generated files live only in build folders.
SOURCE_DIRS=(core ui memorise recall scores shell tests bench assets)

# The build's packages (scripts/setup.sh), the tools and what every source needs to be in a
# compile database.
bash scripts/need_packages.sh build gcc xserver session_bus lint || exit 1

# The configuration files are written for the clang tools of Debian 12, version 14.
CLANG_FORMAT=$(command -v clang-format-14 || command -v clang-format)
CLANG_TIDY=$(command -v clang-tidy-14 || command -v clang-tidy)
RUN_CLANG_TIDY=$(command -v run-clang-tidy-14 || command -v run-clang-tidy)

# The asan preset: Clang compiles, so that the fuzz target is configured too, and the
# benchmarks are in. The lint build preset builds only the moc output. The asset tool is a
# project of its own, configured by its own lint preset (assets/tools/CMakePresets.json)
# beside it.
echo "lint: configuring $BUILD_DIR"
mkdir -p "$BUILD_DIR"
CONFIGURE_LOG=$BUILD_DIR/configure.log
cmake --preset asan >"$CONFIGURE_LOG" 2>&1 \
    && cmake --build --preset lint >>"$CONFIGURE_LOG" 2>&1 \
    && (cd assets/tools && cmake --preset lint) >>"$CONFIGURE_LOG" 2>&1
if [ $? -ne 0 ]; then
    cat "$CONFIGURE_LOG"
    echo "lint: FAILED: cmake could not configure $BUILD_DIR"
    exit 1
fi

LOGS=$(mktemp -d)
trap 'rm -rf "$LOGS"' EXIT
failed=()

# (a) Layout.
mapfile -t sources < <(find "${SOURCE_DIRS[@]}" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.h.in' \) 2>/dev/null | sort)
echo "lint: clang-format on ${#sources[@]} files"
format_findings=0
for f in "${sources[@]}"; do
    # A configured header is formatted as the header it becomes.
    if ! "$CLANG_FORMAT" --dry-run --Werror --assume-filename="${f%.in}" <"$f" >"$LOGS/format" 2>&1; then
        sed "s|^${f%.in}:|$f:|" "$LOGS/format"
        format_findings=$((format_findings + $(grep -c ': error:' "$LOGS/format")))
    fi
done
[ "$format_findings" -eq 0 ] || failed+=("clang-format: $format_findings findings (clang-format -i FILE fixes them)")

# (b) clang-tidy over every source of ours in the compile databases; moc and rcc output,
# which lies in the build folder, is not ours.
root_pattern=$(printf '%s' "$PWD" | sed 's/[][\.*^$()+?{}|]/\\&/g')
ours="^$root_pattern/(core|ui|memorise|recall|scores|shell|tests|bench|assets)/"
echo "lint: clang-tidy, $JOBS at a time"
tidy_failed=0
for database in "$BUILD_DIR" "$TOOLS_BUILD_DIR"; do
    name=$(basename "$database")
    "$RUN_CLANG_TIDY" -p "$database" -clang-tidy-binary "$CLANG_TIDY" -j "$JOBS" -quiet \
        -export-fixes "$LOGS/tidy-$name.yaml" "$ours" >"$LOGS/tidy-$name.log" 2>&1 || tidy_failed=1
done
# The findings are counted in the files run-clang-tidy exports (YAML, read with the
# python3-yaml that run-clang-tidy itself needs): one diagnostic an entry, the same finding
# in a header exported once for every file that includes it, so each is counted by its
# check, file and offset.
tidy_findings=0
for fixes in "$LOGS"/tidy-*.yaml; do
    [ -f "$fixes" ] || continue
    tidy_findings=$((tidy_findings + $(python3 -c '
import sys, yaml
entries = (yaml.safe_load(open(sys.argv[1])) or {}).get("Diagnostics") or []
print(len({(e["DiagnosticName"], e["DiagnosticMessage"].get("FilePath"), e["DiagnosticMessage"].get("FileOffset"))
           for e in entries}))' "$fixes")))
done
if [ "$tidy_failed" -ne 0 ] || [ "$tidy_findings" -ne 0 ]; then
    cat "$LOGS"/tidy-*.log
    # A run that failed without a finding exported (a compile error, say) counts as one.
    failed+=("clang-tidy: $((tidy_findings > 0 ? tidy_findings : 1)) findings")
fi

# (c) cppcheck. It reads the Qt headers through its qt library, not from disk, so it is told
# the moc output revision that the .moc files included by the tests check for; without it,
# it would skip those files.
moc_revision=$(grep -rhoE -m1 'Meta Object Compiler version [0-9]+' "$BUILD_DIR" --include='*.moc' \
    | head -n 1 | grep -oE '[0-9]+$')
if [ -z "$moc_revision" ]; then
    echo "lint: FAILED: no moc output found in $BUILD_DIR"
    exit 1
fi
echo "lint: cppcheck"
cppcheck_findings=0
for database in "$BUILD_DIR" "$TOOLS_BUILD_DIR"; do
    mkdir -p "$database/cppcheck"
    if ! cppcheck --quiet --error-exitcode=1 -j "$JOBS" --std=c++20 --library=qt \
        --enable=warning,style,performance,portability --inline-suppr \
        --suppressions-list=.cppcheck-suppressions \
        --project="$database/compile_commands.json" -i "$BUILD_DIR" \
        --cppcheck-build-dir="$database/cppcheck" \
        -DQ_MOC_OUTPUT_REVISION="$moc_revision" \
        --template='{file}:{line}:{column}: {severity}: {message} [{id}]' 2>"$LOGS/cppcheck"; then
        cat "$LOGS/cppcheck"
        found=$(grep -cE '^[^ ]+:[0-9]+:[0-9]+: ' "$LOGS/cppcheck")
        # A run that failed without a finding (a bad suppression, say) counts as one.
        cppcheck_findings=$((cppcheck_findings + (found > 0 ? found : 1)))
    fi
done
[ "$cppcheck_findings" -eq 0 ] || failed+=("cppcheck: $cppcheck_findings findings")

if [ ${#failed[@]} -gt 0 ]; then
    for f in "${failed[@]}"; do
        echo "lint: FAILED: $f"
    done
    exit 1
fi
echo "lint: 0 findings"

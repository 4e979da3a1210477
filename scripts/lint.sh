#!/usr/bin/env bash
# Static checks of the project's own C++ sources: clang-format (layout, .clang-format),
# clang-tidy (.clang-tidy) and cppcheck (.cppcheck-suppressions). Installs what is missing
# with apt-get, configures and builds build-lint/ for its compile database and the moc
# output the sources include, and exits non-zero on any finding.
#
#   LINT_JOBS      parallel clang-tidy and cppcheck processes (default 2)
#   LINT_BUILD_DIR build folder of the lint (default build-lint)
set -uo pipefail
cd "$(dirname "$0")/.."

JOBS=${LINT_JOBS:-2}
BUILD_DIR=${LINT_BUILD_DIR:-build-lint}
# Everything under these folders is ours; generated files live only in build folders.
SOURCE_DIRS=(core ui memorise recall scores shell tests bench assets)

packages=(clang-format clang-tidy cppcheck cmake ninja-build g++ qt6-base-dev libgl-dev xvfb xauth xdotool)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update -qq || exit 1
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" || exit 1
fi

# The configuration files are written for the clang tools of Debian 12, version 14.
CLANG_FORMAT=$(command -v clang-format-14 || command -v clang-format)
CLANG_TIDY=$(command -v clang-tidy-14 || command -v clang-tidy)

# Only the moc output is needed, but the e2e test is configured only where xvfb-run and
# xdotool exist, which the packages above make sure of.
echo "lint: configuring and building $BUILD_DIR"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    -DCMAKE_GLOBAL_AUTOGEN_TARGET=ON >/dev/null || { echo "lint: FAILED: cmake could not configure $BUILD_DIR"; exit 1; }
cmake --build "$BUILD_DIR" --target autogen >/dev/null || { echo "lint: FAILED: the moc output could not be generated"; exit 1; }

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

# (b) clang-tidy over every source of ours in the compile database; moc and rcc output is not ours.
mapfile -t units < <(python3 - "$BUILD_DIR/compile_commands.json" <<'EOF'
import json, os, sys
root = os.path.realpath(os.getcwd()) + "/"
build = os.path.realpath(os.path.dirname(sys.argv[1])) + "/"
for entry in json.load(open(sys.argv[1])):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(root) and not path.startswith(build):
        print(path[len(root):])
EOF
)
echo "lint: clang-tidy on ${#units[@]} files, $JOBS at a time"
tidy_one() {
    local log="$LOGS/tidy/${1//\//_}.log"
    "$CLANG_TIDY" -p "$BUILD_DIR" --quiet "$1" >"$log" 2>&1 || echo "$1" >>"$LOGS/tidy-failed"
}
export -f tidy_one
export LOGS BUILD_DIR CLANG_TIDY
mkdir -p "$LOGS/tidy"
printf '%s\0' "${units[@]}" | xargs -0 -r -n 1 -P "$JOBS" bash -c 'tidy_one "$1"' _
# The same finding in a header is reported once for every file that includes it.
cat "$LOGS"/tidy/*.log 2>/dev/null | grep -v -E '^[0-9]+ warnings? generated\.$' >"$LOGS/tidy-all" || true
tidy_findings=$(grep -E '^[^ ]+:[0-9]+:[0-9]+: (error|warning):' "$LOGS/tidy-all" | sort -u | tee "$LOGS/tidy-unique" | wc -l)
if [ -s "$LOGS/tidy-failed" ]; then
    cat "$LOGS/tidy-all"
    [ "$tidy_findings" -gt 0 ] || tidy_findings=$(wc -l <"$LOGS/tidy-failed")
    failed+=("clang-tidy: $tidy_findings findings in $(wc -l <"$LOGS/tidy-failed") files")
fi

# (c) cppcheck. It reads the Qt headers through its qt library, not from disk, so it needs
# to be told the moc output revision that the generated .moc files included by the tests check.
moc_revision=$(grep -rhoE -m1 'Meta Object Compiler version [0-9]+' "$BUILD_DIR" --include='*.moc' --include='moc_*.cpp' \
    | head -n 1 | grep -oE '[0-9]+$')
if [ -z "$moc_revision" ]; then
    echo "lint: FAILED: no moc output found in $BUILD_DIR"
    exit 1
fi
echo "lint: cppcheck"
mkdir -p "$BUILD_DIR/cppcheck"
if ! cppcheck --quiet --error-exitcode=1 -j "$JOBS" --std=c++20 --library=qt \
    --enable=warning,style,performance,portability --inline-suppr \
    --suppressions-list=.cppcheck-suppressions \
    --project="$BUILD_DIR/compile_commands.json" -i "$BUILD_DIR" \
    --cppcheck-build-dir="$BUILD_DIR/cppcheck" \
    -DQ_MOC_OUTPUT_REVISION="$moc_revision" \
    --template='{file}:{line}:{column}: {severity}: {message} [{id}]' 2>"$LOGS/cppcheck"; then
    cat "$LOGS/cppcheck"
    failed+=("cppcheck: $(grep -cE '^[^ ]+:[0-9]+:[0-9]+: ' "$LOGS/cppcheck") findings")
fi

if [ ${#failed[@]} -gt 0 ]; then
    for f in "${failed[@]}"; do
        echo "lint: FAILED: $f"
    done
    exit 1
fi
echo "lint: 0 findings"

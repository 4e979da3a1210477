#!/usr/bin/env bash
# Builds everything with Clang's AddressSanitizer and UndefinedBehaviorSanitizer in a build
# folder of its own (build-asan) and runs the whole test suite there, the end-to-end test
# with the sanitized program included. Any report fails: an ASan or UBSan report ends the
# process at once with exit code 86, and LeakSanitizer looks for leaks when each process
# exits. Only leaks inside third-party libraries are suppressed (tests/sanitizers/lsan.supp).
# Safe to run again: packages already there are not fetched, the build is incremental.
#
# Usage: scripts/sanitize.sh [ctest arguments…]     e.g. scripts/sanitize.sh -R tst_soak
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/need_packages.sh build clang symbolizer xserver

# The same options hold while building, since the help document is set by a sanitized tool.
# strict_string_checks stays off: libxkbcommon-x11 (the xcb platform) hands strndup() a
# buffer with no terminating NUL, which is valid and which that option would report.
report_exit=86
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:exitcode=$report_exit:print_stacktrace=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=0:exitcode=$report_exit:print_stacktrace=1:report_error_type=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=1"
if symbolizer=$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer); then
    export ASAN_SYMBOLIZER_PATH=$symbolizer
fi

BUILD_DIR=${ASAN_BUILD_DIR:-build-asan}
sanitize_flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
# Debug: Q_ASSERT and assert() are checked as well.
cmake -S . -B "$BUILD_DIR" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="$sanitize_flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DBUILD_TESTING=ON
cmake --build "$BUILD_DIR"

cd "$BUILD_DIR"
ctest --output-on-failure --timeout 600 "$@"

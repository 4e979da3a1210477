#!/usr/bin/env bash
# Builds everything with Clang's AddressSanitizer and UndefinedBehaviorSanitizer in a build
# folder of its own (build-asan) and runs the whole test suite there, the end-to-end test
# with the sanitized program included. Any report fails: an ASan or UBSan report ends the
# process at once with exit code 86, and LeakSanitizer looks for leaks when each process
# exits. Safe to run again: packages already there are not fetched, the build is incremental.
#
# Usage: scripts/sanitize.sh [ctest arguments…]     e.g. scripts/sanitize.sh -R tst_soak
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/need_packages.sh build clang symbolizer xserver session_bus

# The asan preset (CMakePresets.json) holds the flags and the sanitizers' options, for the
# build too, since the help document is set by a sanitized tool. strict_string_checks stays
# off there: libxkbcommon-x11 (the xcb platform) hands strndup() a buffer with no
# terminating NUL, which is valid and which that option would report. Only leaks inside
# third-party libraries are suppressed (tests/sanitizers/lsan.supp).
if symbolizer=$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer); then
    export ASAN_SYMBOLIZER_PATH=$symbolizer
fi

cmake --preset asan
cmake --build --preset asan
ctest --preset asan "$@"

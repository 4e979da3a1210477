#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, then configures and builds.
# Safe to run again: packages already there are not fetched, the build is incremental.
# Usage: setup.sh [target…]   (no target: everything, the tests included)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/need_packages.sh build gcc xserver session_bus

# The default preset of CMakePresets.json; BUILD_DIR, BUILD_TYPE and CMAKE_EXTRA_ARGS may
# put it elsewhere or change it.
BUILD_DIR=${BUILD_DIR:-build}
# shellcheck disable=SC2086 # CMAKE_EXTRA_ARGS is split on purpose
cmake --preset default -B "$BUILD_DIR" ${BUILD_TYPE:+-DCMAKE_BUILD_TYPE=$BUILD_TYPE} ${CMAKE_EXTRA_ARGS:-}
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build "$BUILD_DIR" "${targets[@]}"

#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, then configures and builds.
# Safe to run again: packages already there are not fetched, the build is incremental.
# Usage: setup.sh [target…]   (no target: everything, the tests included)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/need_packages.sh build gcc xserver

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} ${CMAKE_EXTRA_ARGS:-}
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build "$BUILD_DIR" "${targets[@]}"

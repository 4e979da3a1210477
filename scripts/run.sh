#!/usr/bin/env bash
# Sets up, builds and starts the program from the build tree.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec "${BUILD_DIR:-build}/bin/zelvara"

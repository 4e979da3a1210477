#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite, then the static checks of scripts/lint.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
(cd "${BUILD_DIR:-build}" && ctest --output-on-failure --timeout 300)
bash scripts/lint.sh

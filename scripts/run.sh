#!/usr/bin/env bash
# Sets up, builds and starts the program from the build tree. Only the program and the
# files it reads (card pictures, help document, first scores.txt) are built, not the
# tests; the build tree keeps its settings, so scripts/test.sh still builds every test.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
    echo "run.sh: no graphical display (DISPLAY is not set). Zelvara is a desktop program:" >&2
    echo "run.sh: start this from a terminal inside a graphical desktop session. Nothing was built." >&2
    exit 1
fi
bash scripts/setup.sh zelvara
exec "${BUILD_DIR:-build}/bin/zelvara"

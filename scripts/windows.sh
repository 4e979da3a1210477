#!/usr/bin/env bash
# The Windows program, cross-built on Debian 12 and tested under Wine. Steps, each on its own
# or all in order (no argument):
#   qt          Qt for Windows, built from Debian's qt6-base source when its cache is missing
#               (scripts/qt_windows.sh; 25-30 minutes on two cores, once)
#   build       the program and its tests (the windows preset, build-windows/), with the build
#               tools of this machine's build/ (the default preset)
#   suite       every test that runs on Windows, under Wine (ctest --preset windows)
#   installer   build-windows-installer/zelvara-<version>-win64.exe (cpack --preset windows)
#   installed   the installer run silently in a new Wine prefix, a whole run played with the
#               installed program on Xvfb, then the uninstaller (tests/windows/installer_end_to_end.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/need_packages.sh build gcc windows_build windows_run >&2
steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(qt build suite installer installed)

# The prefix of Qt for Windows, built once and cached outside the clone.
ZELVARA_QT_WINDOWS=$(bash scripts/qt_windows.sh | tail -n1)
export ZELVARA_QT_WINDOWS

for step in "${steps[@]}"; do
    case $step in
    qt) echo "Qt for Windows: $ZELVARA_QT_WINDOWS" ;;
    build)
        bash scripts/setup.sh zelvara_store_pixels zelvara_make_help_pdf
        cmake --preset windows
        cmake --build --preset windows
        ;;
    suite) ctest --preset windows ;;
    installer)
        cmake --preset windows-installer
        cmake --build --preset windows-installer
        cpack --preset windows
        ;;
    installed)
        bash tests/windows/installer_end_to_end.sh build-windows-installer/zelvara-*-win64.exe
        ;;
    *)
        echo "windows.sh: no step named '$step'" >&2
        exit 2
        ;;
    esac
done

#!/usr/bin/env bash
# Qt for Windows (x86-64), built on Debian 12 from Debian's own qt6-base source package
# with Debian's mingw-w64 compilers and Debian's Qt host tools, and only what the program
# and its tests use: Core, Gui, Widgets, Test, the Windows and offscreen platform plugins,
# the JPEG and PNG image readers.
#
# Kept in a cache folder outside the clone, named after Qt's version and the options below,
# so that every later run (and every clone) reuses it; built when that folder is missing.
# Prints the folder (the prefix to give CMake) on its last line.
#   ZELVARA_CACHE   where the cache folders are made (default: ~/.cache/zelvara)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/need_packages.sh" build windows_build >&2

# The host tools (moc, rcc, uic) and the Windows libraries must be the same Qt version.
version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    # Gui and Widgets, with the Windows and offscreen platform plugins.
    -DFEATURE_gui=ON
    -DFEATURE_widgets=ON
    -DFEATURE_testlib=ON
    # Debian's tarball leaves out the tablet driver's header (src/3rdparty/wintab).
    -DFEATURE_tabletevent=OFF
    # Nothing the program does not use.
    -DFEATURE_network=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_printsupport=OFF
    # No OpenGL at all: Qt 6.4 keeps its dynamic OpenGL loader on for Windows otherwise, and
    # the Windows plugin then does not compile.
    -DINPUT_opengl=no
    -DFEATURE_opengl=OFF
    -DFEATURE_opengl_dynamic=OFF
    -DFEATURE_dynamicgl=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_imageformat_bmp=ON
    -DFEATURE_imageformat_ppm=OFF
    -DFEATURE_imageformat_xbm=OFF
    # The Windows plugin's cursors are XPM pictures; drag and drop needs the reader, and
    # Qt Widgets 6.4 does not compile without drag and drop.
    -DFEATURE_imageformat_xpm=ON
    -DFEATURE_draganddrop=ON
    -DFEATURE_gif=OFF
    -DFEATURE_ico=OFF
    -DFEATURE_jpeg=ON
    -DFEATURE_png=ON
    # The third-party code Qt carries is built in: Debian has no mingw-w64 builds of it.
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_doubleconversion=OFF
)
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
key=$(printf '%s\n' "$version" "${options[@]}" | cat - "$toolchain" | sha256sum | cut -c1-12)
cache=${ZELVARA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zelvara}
prefix="$cache/qt-${version%%+*}-mingw-w64-x86_64-$key"

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work="$cache/work-$key"
rm -rf "$prefix"
src=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' 2>/dev/null | head -n1)
if [ -n "$src" ] && [ -f "$work/build/CMakeCache.txt" ]; then
    # A build that was cut short goes on where it stopped.
    echo "Going on with the build in $work" >&2
else
    rm -rf "$work"
    mkdir -p "$work"

    # The source package through an apt state of its own: this machine's Debian sources with
    # deb-src added, so that the machine's apt setup is left as it was.
    apt_dir="$work/apt"
    mkdir -p "$apt_dir/parts" "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial"
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    {
        # One-line sources: every "deb" line of this Debian release, as "deb-src".
        for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
            [ ! -e "$f" ] || cat "$f"
        done |
            awk -v c="$codename" '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ "^" c "($|-)") { $1 = "deb-src"; print; next } }'
    } > "$apt_dir/sources.list"
    # Deb822 sources: every stanza of this Debian release, its Types set to deb-src.
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] || continue
        awk -v c="$codename" -v RS= -v ORS='\n\n' '
            $0 ~ ("(^|\n)Suites:[^\n]*[ \t]" c "($|[- \t\n])") { sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); print }
        ' "$f" > "$apt_dir/parts/$(basename "$f")"
    done
    apt=(apt-get -q -o "Dir::State=$apt_dir/state" -o "Dir::Cache=$apt_dir/cache"
         -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
         -o "APT::Sandbox::User=$(id -un)")
    "${apt[@]}" update >&2
    (cd "$work" && "${apt[@]}" source "qt6-base=$version" >&2)
    src=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
fi

cmake -S "$src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -print-multiarch)/cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    "${options[@]}" >&2
cmake --build "$work/build" >&2
cmake --install "$work/build" >&2
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"

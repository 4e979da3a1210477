# shellcheck shell=bash
# The Debian 12 packages Zelvara's scripts need, in one place, as named lists. Not run on
# its own: scripts/need_packages.sh reads it and installs the lists a script names, e.g.
#   bash scripts/need_packages.sh build gcc xserver
# shellcheck disable=SC2034 # the lists are read by need_packages.sh through their names

# Configuring and building with Qt 6 (and the X protocol library, for the windows' own
# window-manager hints), and the compilers.
build=(cmake ninja-build qt6-base-dev libgl-dev libxcb1-dev pkgconf)
gcc=(g++)
clang=(clang libclang-rt-14-dev)
# Symbolised stack traces in the sanitizers' reports.
symbolizer=(llvm-14)
# A real X server for the end-to-end test, driven through xdotool.
xserver=(xvfb xauth xdotool)
# A window manager that frames the windows in one run of the end-to-end test; installed by
# the test command only, never by the command that starts the program.
window_manager=(openbox)
# A session bus of its own for every test with windows: dbus-run-session and the daemon.
session_bus=(dbus-daemon)
# Static checks: the clang tools, cppcheck, and Qt SVG for the stand-alone asset tool so
# that every source is in a compile database.
lint=(clang-format clang-tidy cppcheck clang qt6-svg-dev)
# Making the Debian source package; building it with sbuild in unshare mode, from a
# root made by mmdebstrap (uidmap maps the ids of its users).
deb=(dpkg-dev file)
deb_build=(sbuild mmdebstrap uidmap)
# Checking the packages built: lintian, the build log's hardening flags, install and purge,
# the package's own tests, the AppStream data and the desktop entry.
deb_check=(lintian blhc piuparts autopkgtest appstream desktop-file-utils)
# The report on two builds of the package that differ.
diffoscope=(diffoscope-minimal)
# The benchmarks: the X protocol for the map timer, the display's details, /usr/bin/time
# for peak memory and callgrind for instruction counts.
bench=(libxcb1-dev x11-utils time valgrind)
# Building Qt for Windows from Debian's qt6-base source package (dpkg-source unpacks it)
# and the program with the mingw-w64 compilers; the program's icon made from its pictures (icotool).
windows_build=(g++-mingw-w64-x86-64-posix dpkg-dev xz-utils icoutils)
# Running the Windows programs and tests (wine64 through Debian's wine launcher), and
# making the Windows installer; the fonts the Windows tests measure their texts with.
windows_run=(wine wine64 nsis fonts-dejavu-core)

#!/usr/bin/env bash
# Builds the Debian package, build-deb/zelvara_<version>-<revision>_<arch>.deb: the
# program for /usr with Debian's hardening flags, keeping each user's scores in their
# own data folder, stripped, its library dependencies found by dpkg-shlibdeps.
# Prints the package's path as its last line.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/need_packages.sh build gcc deb

dir=${DEB_BUILD_DIR:-build-deb}
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DZELVARA_DEBIAN_PACKAGE=ON -DZELVARA_PER_USER_SCORES=ON \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
cmake --build "$dir"
rm -f "$dir"/zelvara_*.deb
(cd "$dir" && cpack -G DEB)
ls "$PWD/$dir"/zelvara_*.deb

#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite; builds the Debian package with sbuild
# (running the suite again inside the build) and checks it with lintian, blhc, piuparts,
# autopkgtest and reprotest; runs the suite again under the sanitizers, fuzzes the scores
# file reader for a minute, then runs the static checks.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/need_packages.sh window_manager
bash scripts/setup.sh
# The default test preset of CMakePresets.json: the suite in build/, each test's output shown
# when it fails.
ctest --preset default
bash scripts/package.sh "${DEB_BUILD_DIR:-build-deb}"
bash tests/package/test_package.sh "${DEB_BUILD_DIR:-build-deb}"/zelvara_*.changes
bash tests/package/reproducible.sh "${DEB_BUILD_DIR:-build-deb}"/zelvara_*.dsc
bash scripts/sanitize.sh
bash tests/fuzz/run_fuzz.sh 60
bash scripts/lint.sh

# Every step above stops the script on a failure: reaching here, the whole suite passed.
total=$(ctest --preset default -N | sed -n 's/^Total Tests: //p')
echo "suite: ${total} passed, 0 failed"

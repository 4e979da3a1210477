#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite, builds the Debian package twice and
# checks that both builds are the same bytes, checks the package (lintian; installed in a
# throwaway Debian 12 root, played once there by an ordinary user and purged again), runs
# the suite again under the sanitizers, fuzzes the scores file reader for a minute, then
# runs the static checks.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/need_packages.sh window_manager
bash scripts/setup.sh
# The default test preset of CMakePresets.json: the suite in build/, each test's output shown
# when it fails.
ctest --preset default
bash tests/package/reproducible.sh "${DEB_BUILD_DIR:-build-deb}"
changes=("${DEB_BUILD_DIR:-build-deb}"/zelvara_*.changes)
bash tests/package/test_package.sh "${changes[0]}" "${BUILD_DIR:-build}/tests/e2e/tst_end_to_end"
bash scripts/sanitize.sh
bash tests/fuzz/run_fuzz.sh 60
bash scripts/lint.sh

# Every step above stops the script on a failure: reaching here, the whole suite passed.
total=$(ctest --preset default -N | sed -n 's/^Total Tests: //p')
echo "suite: ${total} passed, 0 failed"

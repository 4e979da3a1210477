#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite; builds the Windows program, runs its suite
# under Wine and plays a run with what its installer installs; builds the Debian package with sbuild
# (running the suite again inside the build) and checks it with lintian, blhc, piuparts,
# autopkgtest and reprotest (against sbuild's build); runs the suite again under the
# sanitizers, fuzzes the scores file reader for a minute in that same Clang tree, then runs
# the static checks over that tree's compile database.
#
# Each step is a job; at the end, and where a job fails, a table gives each job's minutes,
# so that a slow one shows at once in every log.
set -euo pipefail
cd "$(dirname "$0")/.."

job_rows=()
job_name=""
job_start=0
job_total_start=$(date +%s)
job_seconds() { echo $(($(date +%s) - $1)); }
job_minutes() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }
job_end() { # <outcome>
    local seconds
    seconds=$(job_seconds "$job_start")
    job_rows+=("$(printf '%-38s %7s  %s' "$job_name" "$(job_minutes "$seconds")" "$1")")
    job_name=""
}
job_table() {
    echo
    printf '%-38s %7s  %s\n' "job" "min:s" "outcome"
    printf '%s\n' "${job_rows[@]}"
    printf '%-38s %7s\n' "all" "$(job_minutes "$(job_seconds "$job_total_start")")"
}
# A job that fails ends the script: its row, and the table so far, are printed on the way out.
job_failed() {
    local status=$?
    [ -z "$job_name" ] || {
        job_end "FAILED (exit $status)"
        job_table
    }
    exit "$status"
}
trap job_failed EXIT
job() { # <name> <command…>: runs the command as a job; a failure ends the script
    job_name=$1
    shift
    echo "=== job: $job_name"
    job_start=$(date +%s)
    "$@"
    job_end passed
}

# Every job's packages in one apt-get call, before anything else runs; each script then
# finds its own lists there.
job "packages" bash scripts/need_packages.sh build gcc clang symbolizer xserver window_manager \
    session_bus lint deb deb_build deb_check windows_build windows_run
job "build" bash scripts/setup.sh
# The default test preset of CMakePresets.json: the suite in build/, each test's output
# shown when it fails.
job "suite" ctest --preset default
# The Windows program: Qt for Windows from its cache (built there when missing), the program
# and its tests cross-built with mingw-w64, the suite under Wine, the installer, and a whole
# run played with the installed program.
job "Qt for Windows (cached, else built)" bash scripts/windows.sh qt
job "Windows build" bash scripts/windows.sh build
job "Windows suite (Wine)" bash scripts/windows.sh suite
job "Windows installer" bash scripts/windows.sh installer
job "Windows installer, a run, uninstall" bash scripts/windows.sh installed
deb_dir=${DEB_BUILD_DIR:-build-deb}
job "sbuild (and its suite)" bash scripts/package.sh "$deb_dir"
job "lintian, blhc, piuparts, autopkgtest" bash tests/package/test_package.sh "$deb_dir"/zelvara_*.changes
job "reprotest" bash tests/package/reproducible.sh "$deb_dir"/zelvara_*.dsc
# One Clang tree (build-asan/) serves the sanitized suite, the fuzzer and the static checks.
job "sanitizers (build and suite)" bash scripts/sanitize.sh
job "fuzz (60 s)" bash tests/fuzz/run_fuzz.sh 60
job "static checks" bash scripts/lint.sh

# Every step above stops the script on a failure: reaching here, the whole suite passed.
job_table
total=$(ctest --preset default -N | sed -n 's/^Total Tests: //p')
echo "suite: ${total} passed, 0 failed"

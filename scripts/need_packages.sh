#!/bin/sh
# Installs those of the named Debian packages that are missing, with apt-get (as root, or
# through sudo). Packages already there are not fetched again.
# Usage: scripts/need_packages.sh <package>…
set -eu

missing=
for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -n "$missing" ] || exit 0

echo "Installing:$missing"
SUDO=
[ "$(id -u)" -eq 0 ] || SUDO=sudo
# Another install in progress (a second build script, the desktop's updater) is waited for.
APT="apt-get -o DPkg::Lock::Timeout=600"
$SUDO $APT update -qq
# shellcheck disable=SC2086 # one word per package
DEBIAN_FRONTEND=noninteractive $SUDO $APT install -y -qq --no-install-recommends $missing

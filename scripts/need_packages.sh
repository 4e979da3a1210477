#!/usr/bin/env bash
# Installs the missing packages of the named lists of scripts/packages.sh, with apt-get (as
# root, or through sudo). Packages already there are not fetched again.
# Usage: scripts/need_packages.sh <list>…     e.g. scripts/need_packages.sh build gcc xserver
set -euo pipefail
# shellcheck source=packages.sh
source "$(dirname "$0")/packages.sh"

wanted=()
for list in "$@"; do
    if ! declare -p "$list" 2>/dev/null | grep -q '^declare -a'; then
        echo "need_packages.sh: no package list named '$list' in scripts/packages.sh" >&2
        exit 2
    fi
    declare -n names=$list
    wanted+=("${names[@]}")
    unset -n names
done

missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -gt 0 ] || exit 0
# A package in two lists is installed once.
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)

echo "Installing: ${missing[*]}"
SUDO=()
[ "$(id -u)" -eq 0 ] || SUDO=(sudo)
# Another install in progress (a second build script, the desktop's updater) is waited for.
APT=(apt-get -o DPkg::Lock::Timeout=600)
"${SUDO[@]}" "${APT[@]}" update -qq
DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" "${APT[@]}" install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Runs a command with a range of subordinate ids for the calling user, which sbuild's and
# autopkgtest's unshare modes map into their roots (through newuidmap and newgidmap, of
# the package uidmap). Where /etc/subuid and /etc/subgid hold none for the user (root, on
# a fresh machine), the command alone gets one: in a mount namespace of its own it sees
# copies of the two files with a range added, past every range they hold. This machine's
# files stay as they were, whatever becomes of the command. The command finds the first
# id of the range in ZELVARA_SUBUID: the id the roots' own root user has on this machine.
# Usage: packaging/own_ids.sh <command> [argument…]
set -euo pipefail
user=$(id -un)
if grep -q "^$user:" /etc/subuid && grep -q "^$user:" /etc/subgid; then
    export ZELVARA_SUBUID
    ZELVARA_SUBUID=$(sed -n "s/^$user:\([0-9]*\):.*/\1/p" /etc/subuid | head -n 1)
    exec "$@"
fi
ids=$(mktemp -d)
trap 'rm -rf "$ids"' EXIT
start=$(cat /etc/subuid /etc/subgid | awk -F: '$2 + $3 > end { end = $2 + $3 } END { print (end > 100000 ? end : 100000) }')
for file in subuid subgid; do
    { cat "/etc/$file" && echo "$user:$start:65536"; } >"$ids/$file"
done
export ZELVARA_SUBUID=$start
unshare --mount --propagation private -- sh -c \
    'mount --bind "$1/subuid" /etc/subuid && mount --bind "$1/subgid" /etc/subgid && shift && exec "$@"' \
    sh "$ids" "$@"

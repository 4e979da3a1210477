#!/usr/bin/env bash
# Runs inside the private bus of tests/orca_run.sh: the accessibility bus, Orca, the program,
# and the keys of a short run. The deal order is read back from what Orca said.
set -uo pipefail

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus_pid=$!
sleep 1
orca -u "$ORCA_PREFS" --debug-file="$ORCA_DEBUG" >/dev/null 2>&1 &
orca_pid=$!
# Orca takes some seconds to start; the program starts once it has said so (or after 20
# seconds: Orca may hold its debug lines back a while).
for _ in $(seq 40); do
    grep -aq "SPEECH OUTPUT: 'Screen reader on" "$ORCA_DEBUG" 2>/dev/null && break
    sleep 0.5
done
sleep 1
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$ZELVARA_APP" >/dev/null 2>&1 &
app_pid=$!

key() {
    (($#)) && xdotool key --clearmodifiers "$@"
    sleep "${PAUSE:-1.2}"
}
said() { grep -a 'SPEECH OUTPUT' "$ORCA_DEBUG"; }

sleep 4
key space                       # the splash gives way
sleep 2
# "Begin", then "Next Card" 51 times, slowly enough for Orca on a busy machine: a reader
# that falls behind reads a notification's name when it gets to it, by then the next card's.
for _ in $(seq 52); do PAUSE=1.5 key space; done
key space                       # "Check", which has the focus after the 52nd card
sleep 3

# Walk the grid a little: each card says its name and its keys.
key Right
key Right
key Left

# The first two cards dealt, right; the third, wrong.
typed_keys() {
    local name=$1 rank suit
    case ${name%% of *} in
        Ace) rank=a ;; Two) rank=2 ;; Three) rank=3 ;; Four) rank=4 ;; Five) rank=5 ;;
        Six) rank=6 ;; Seven) rank=7 ;; Eight) rank=8 ;; Nine) rank=9 ;; Ten) rank="1 0" ;;
        Jack) rank=j ;; Queen) rank=q ;; King) rank=k ;;
    esac
    suit=${name##* of }
    echo "$rank ${suit:0:1}"
}
card_at() { said | grep -ao "[A-Z][a-z]* of [a-z]*, card $1 of 52" | head -1 | sed 's/, card.*//'; }
for n in 1 2; do
    # shellcheck disable=SC2046
    key $(typed_keys "$(card_at $n)")
    key Return
done
third=$(card_at 3)
wrong="Ace of spades"
[[ $third == "$wrong" ]] && wrong="Two of spades"
# shellcheck disable=SC2046
key $(typed_keys "$wrong")
key Return
sleep 3
xdotool type --delay 100 Orca
key Return                      # the name prompt
sleep 3
key Return                      # the result message
sleep 3

# Orca may outlive a polite request to end; nothing is left running.
kill "$app_pid" "$orca_pid" "$bus_pid" 2>/dev/null
sleep 2
kill -KILL "$app_pid" "$orca_pid" "$bus_pid" 2>/dev/null
wait "$app_pid" "$orca_pid" "$bus_pid" 2>/dev/null

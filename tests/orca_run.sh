#!/usr/bin/env bash
# A whole run played by ear: the program under a real screen reader (Orca) on a private
# session bus and its own X display, driven by xdotool as a keyboard user would play it.
# What Orca said is read from its debug file (its "SPEECH OUTPUT" lines) and checked:
# every card dealt, every verdict, the name prompt and the result.
#
#   bash tests/orca_run.sh [build-dir]      (default: build; the program must be built)
#
# Not part of the CTest suite or CI: it needs Orca and takes a minute or two. It installs
# orca, at-spi2-core, dbus, xvfb and xdotool with apt-get when they are missing (as root or
# through sudo). The program runs from a copy of its folder, so no scores.txt is touched.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
[[ $build = /* ]] || build=$root/$build
[[ -x $build/bin/zelvara ]] || { echo "orca_run: build the program first ($build/bin/zelvara)" >&2; exit 2; }

need=()
for pair in orca:orca dbus-run-session:dbus Xvfb:xvfb xdotool:xdotool /usr/libexec/at-spi-bus-launcher:at-spi2-core; do
    command -v "${pair%%:*}" >/dev/null 2>&1 || need+=("${pair##*:}")
done
if ((${#need[@]})); then
    sudo=""
    ((EUID == 0)) || sudo=sudo
    $sudo apt-get install -y --no-install-recommends "${need[@]}"
fi

work=$(mktemp -d)
display=${ORCA_RUN_DISPLAY:-:57}
xvfb_pid=""
# shellcheck disable=SC2317  # run by the trap
cleanup() {
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
    fi
    # Orca starts speech-dispatcher and its voice modules on demand, and they outlive the
    # private bus: whatever still runs with the run's home is ended.
    local proc left=()
    for proc in /proc/[0-9]*; do
        grep -qxz "HOME=$work/home" "$proc/environ" 2>/dev/null && left+=("${proc#/proc/}")
    done
    if ((${#left[@]})); then
        kill "${left[@]}" 2>/dev/null || true
        sleep 1
        kill -KILL "${left[@]}" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

if [[ -e /tmp/.X11-unix/X${display#:} || -e /tmp/.X${display#:}-lock ]]; then
    echo "orca_run: display $display is taken; choose another with ORCA_RUN_DISPLAY" >&2
    exit 2
fi
cp -r "$build/bin" "$work/app"
mkdir -p "$work/home/.config/speech-dispatcher" "$work/prefs"
# With no sound server, speech-dispatcher would wait on an audio output that never comes and
# Orca with it: its speech goes to ALSA's null device instead, through the run's own home.
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$work/home/.asoundrc"
{
    grep -v '^[[:space:]]*AudioOutputMethod' /etc/speech-dispatcher/speechd.conf 2>/dev/null || true
    echo 'AudioOutputMethod "alsa"'
} >"$work/home/.config/speech-dispatcher/speechd.conf"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
    DISPLAY=$display xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.1
done

debug=${ORCA_RUN_LOG:-$work/orca.debug}
DISPLAY=$display HOME=$work/home XDG_RUNTIME_DIR=$work ZELVARA_APP=$work/app/zelvara ORCA_DEBUG=$debug \
    ORCA_PREFS=$work/prefs dbus-run-session -- bash "$root/tests/orca/play_run.sh"

speech=$(grep -a 'SPEECH OUTPUT' "$debug" || true)
printf '%s\n' "$speech" >"$work/speech.txt"
echo "--- what Orca said ---"
cat "$work/speech.txt"

# Every card dealt, the verdicts, the name prompt and the result.
failed=0
for n in $(seq 52); do
    grep -q "card $n of 52" "$work/speech.txt" || { echo "orca_run: card $n not said" >&2; failed=1; }
done
for said in "Correct. Select card 2" "Correct. Select card 3" "Incorrect. Card 3 was" \
    "Please enter your name." "You have memorized 2 cards correctly."; do
    grep -qF "$said" "$work/speech.txt" || { echo "orca_run: \"$said\" not said" >&2; failed=1; }
done
((failed == 0)) && echo "orca_run: every deal, verdict and result was spoken"
exit "$failed"

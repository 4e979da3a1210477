#!/usr/bin/env bash
# Builds the benchmark programs in a Release tree of their own, runs them on a private Xvfb
# display (the real xcb platform, no window manager) and writes bench/results.md, which it
# also prints.
#
#   STARTUP_RUNS=15    timed start-ups per program, the three programs interleaved
#   COUNT_RUNS=3       start-ups per program counted in instructions under callgrind
#   RUNS=7             whole runs driven for peak memory, of zelvara and of the same-controls
#                      program interleaved (and as many showings of the bare windows)
#   CLOCK_SECONDS=120  wall time of the memorisation clock run (10 for a quick look)
#   BUILD_DIR=build-bench
#   XVFB_DISPLAY=      display number for the private Xvfb (default: the first free from 90)
#   OUT=bench/results.md
set -euo pipefail
cd "$(dirname "$0")/.."

RUNS=${RUNS:-7}
STARTUP_RUNS=${STARTUP_RUNS:-15}
COUNT_RUNS=${COUNT_RUNS:-3}
CLOCK_SECONDS=${CLOCK_SECONDS:-120}
BUILD_DIR=${BUILD_DIR:-build-bench}
OUT=${OUT:-bench/results.md}

# --- what the build and the measurements need -------------------------------------------
bash scripts/need_packages.sh build gcc xserver bench session_bus

# Everything measured here runs under a session bus of the benchmark's own, as programs run on
# a desktop: the program's accessibility bridge connects to it at start-up. Without one, on a
# machine where dbus-x11 is installed, the bridge would first launch a bus of its own and
# wait for it, a cost no desktop user meets. The bus ends with the script.
if [ -z "${ZELVARA_BENCH_OWN_BUS:-}" ]; then
    export ZELVARA_BENCH_OWN_BUS=1
    exec dbus-run-session -- bash "$PWD/bench/run_bench.sh" "$@"
fi

# The bench preset of CMakePresets.json, in BUILD_DIR.
cmake --preset bench -B "$BUILD_DIR" >/dev/null
cmake --build "$BUILD_DIR" --target zelvara bench_windows bare_window bare_splash map_timer same_controls
MEASURING_SINCE=$(date +%s)
BIN=$BUILD_DIR/bin

WORK=$(mktemp -d)
XVFB_PID=""
RUNNING=""   # a program started here and not yet ended
cleanup() {
    if [ -n "$RUNNING" ]; then kill "$RUNNING" 2>/dev/null || true; fi
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

# --- a private X display ------------------------------------------------------------------
display=${XVFB_DISPLAY:-}
[ -n "$display" ] || for n in $(seq 90 199); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
# -noreset: the server would otherwise reset whenever its last client leaves, refusing
# connections for a moment.
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start:"; cat "$WORK/xvfb.log"; exit 1; } >&2

LOAD_BEFORE=$(cut -d' ' -f1-3 /proc/loadavg)

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
maximum() { sort -g | tail -1; }
value() { grep -m1 "^$1=" "$2" | cut -d= -f2-; }
fmt() { printf '%.*f' "$1" "$2"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
le() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; }
verdict() { if "$@"; then echo "yes"; else echo "**no**"; fi; }

# --- in-process figures: deals, recall window, picks ---------------------------------------
echo "== windows (in-process)"
"$BIN/bench_windows" --out "$WORK/windows.txt" >/dev/null 2>"$WORK/windows.err" \
    || { cat "$WORK/windows.err" >&2; exit 1; }
W=$WORK/windows.txt
MAIN_SIZE=$(value main_window.size "$W")
RECALL_SIZE=$(value recall_window.size "$W")

# --- start-up to first window mapped --------------------------------------------------------
# Three programs: zelvara, the bare splash (the same picture in a frameless centred window,
# nothing else) and the bare window. Timed runs interleave them, each round in another order;
# instruction counts do not depend on the machine's load.
echo "== start-up ($STARTUP_RUNS timed runs each, $COUNT_RUNS counted)"
STARTUP_NAMES=(zelvara bare_splash bare_window)
startup_command() {
    case $1 in
        zelvara) echo "$BIN/zelvara" ;;
        bare_splash) echo "$BIN/bare_splash" ;;
        bare_window) echo "$BIN/bare_window --size $MAIN_SIZE" ;;
    esac
}
startup() {
    # shellcheck disable=SC2046 # the command line is split on purpose
    "$BIN/map_timer" -- $(startup_command "$1") 2>"$WORK/startup.err" \
        || { echo "start-up of $1:" >&2; cat "$WORK/startup.err" >&2; return 1; }
}
for name in "${STARTUP_NAMES[@]}"; do
    startup "$name" >/dev/null   # warm-up: files into the page cache
    : >"$WORK/start-$name"
done
for i in $(seq "$STARTUP_RUNS"); do
    for k in 0 1 2; do
        name=${STARTUP_NAMES[$(((i + k) % 3))]}
        startup "$name" >>"$WORK/start-$name"
    done
done
# Quantile q (0 … 1) of the numbers on stdin, interpolated.
quantile() { sort -g | awk -v q="$1" '{ v[NR] = $1 } END { p = 1 + q * (NR - 1); i = int(p); f = p - i; print (i < NR ? v[i] + f * (v[i + 1] - v[i]) : v[NR]) }'; }
declare -A START_MED START_Q1 START_Q3 START_MIN START_MAX
for name in "${STARTUP_NAMES[@]}"; do
    f=$WORK/start-$name
    START_MED[$name]=$(median <"$f"); START_Q1[$name]=$(quantile 0.25 <"$f"); START_Q3[$name]=$(quantile 0.75 <"$f")
    START_MIN[$name]=$(sort -g "$f" | head -1); START_MAX[$name]=$(maximum <"$f")
done
LOAD_STARTUP=$(cut -d' ' -f1-3 /proc/loadavg)
START_RATIO_SPLASH=$(ratio "${START_MED[zelvara]}" "${START_MED[bare_splash]}")
START_RATIO_WINDOW=$(ratio "${START_MED[zelvara]}" "${START_MED[bare_window]}")

# Instructions until the first map request, by phase (bench/count_instructions.sh), median of
# COUNT_RUNS runs for each figure.
PHASES=(main qapp prepare picture show total sub.resources sub.decompress sub.plugins)
declare -A INSTR
for name in "${STARTUP_NAMES[@]}"; do
    for i in $(seq "$COUNT_RUNS"); do
        # shellcheck disable=SC2046 # the command line is split on purpose
        bash bench/count_instructions.sh "$WORK/count-$name-$i" $(startup_command "$name")
    done
    for phase in "${PHASES[@]}"; do
        INSTR[$name.$phase]=$(cat "$WORK"/count-"$name"-* | grep "^$phase=" | cut -d= -f2 | median)
    done
done
# The recall window's opening by step, beside the empty window of its size with one picture
# (bench/count_recall.sh).
echo "== recall window's opening ($COUNT_RUNS openings counted)"
bash bench/count_recall.sh "$WORK/recall-counts" "$BIN/bench_windows" "$COUNT_RUNS"
RC=$WORK/recall-counts
RECALL_INSTR_RATIO=$(ratio "$(value recall.total "$RC")" "$(value empty.total "$RC")")
INSTR_RATIO_SPLASH=$(ratio "${INSTR[zelvara.total]}" "${INSTR[bare_splash.total]}")
INSTR_RATIO_WINDOW=$(ratio "${INSTR[zelvara.total]}" "${INSTR[bare_window.total]}")

# --- peak memory over a whole run, driven by keys and clicks --------------------------------
echo "== peak memory ($RUNS whole runs each)"
now() { date +%s.%N; }
# The visible window of a process with the given size, if any.
window_of() {
    local pid=$1 size=$2 w
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        if xdotool getwindowgeometry "$w" 2>/dev/null | grep -q "Geometry: $size\$"; then echo "$w"; return 0; fi
    done
    return 1
}
# Waits up to 10 s for window_of to find the window.
await_window() {
    local w
    for _ in $(seq 100); do w=$(window_of "$1" "$2") && { echo "$w"; return 0; }; sleep 0.1; done
    return 1
}
child_of() {
    local c
    for _ in $(seq 100); do c=$(pgrep -P "$1" | head -1) && { echo "$c"; return 0; }; sleep 0.05; done
    return 1
}
max_rss_kb() { awk -F': ' '/Maximum resident set size/ { print $2 }' "$1"; }

# Samples the resident set of a process every 10 ms until it ends: "time rss-kB hwm-kB anon-kB"
# lines, where hwm is the kernel's high-water mark of the resident set so far and anon the
# private anonymous part of the resident set (heap, anonymous mappings, stacks; not the
# files mapped, nor the memory shared with the X server), which has no high-water mark of
# its own: its peak is the largest sample. The driver writes "time label" lines to the marks
# file as the run goes from one step to the next.
sample_rss() {
    local pid=$1 out=$2 key value rest rss hwm anon
    while [ -r "/proc/$pid/status" ]; do
        rss=""; hwm=""; anon=""
        while read -r key value rest; do
            case $key in VmRSS:) rss=$value ;; VmHWM:) hwm=$value ;; RssAnon:) anon=$value ;; esac
        done <"/proc/$pid/status" 2>/dev/null || break
        [ -n "$rss" ] && echo "$EPOCHREALTIME $rss $hwm $anon" >>"$out"
        sleep 0.01
    done
}
# The largest private anonymous memory sampled in a trace, in kB.
max_anon_kb() { awk '$4 > m { m = $4 } END { print m + 0 }' "$1"; }
MARKS=""
mark() { [ -z "$MARKS" ] || echo "$EPOCHREALTIME $1" >>"$MARKS"; }

# Ends a program started under /usr/bin/time and waits for both.
end_program() {
    kill "$2" 2>/dev/null || true
    wait "$1" || true
    RUNNING=""
}

# One whole run of a program (zelvara, or the same-controls program, which shows the same
# windows and answers the same keys and clicks): 52 deals with Space, Space on "Check",
# 52 clicks on "Check Card" with no card selected (no table entry, so only the result box),
# Return on the box, "Exit", and the fresh memorisation window. Writes the seconds the run
# took to DRIVE_SECONDS.
drive_run() {
    local program=$1 timefile=$2 trace=$3 start tpid zpid main="" recall box w sampler
    start=$(now)
    MARKS=$trace.marks
    : >"$MARKS"; : >"$trace"
    /usr/bin/time -v -o "$timefile" "$BIN/$program" >/dev/null 2>&1 &
    tpid=$!
    zpid=$(child_of "$tpid") || { echo "drive: $program did not start" >&2; return 1; }
    RUNNING=$zpid
    mark "start"
    sample_rss "$zpid" "$trace" &
    sampler=$!
    # The main window is known by its size. A window of another size that stays in front of
    # it (a splash) for more than a second is passed with Escape and a click.
    for k in $(seq 100); do
        main=$(window_of "$zpid" "$MAIN_SIZE") && break
        if [ "$k" -gt 10 ]; then
            for w in $(xdotool search --onlyvisible --pid "$zpid" 2>/dev/null); do
                xdotool getwindowgeometry "$w" 2>/dev/null | grep -q "Geometry: $MAIN_SIZE\$" && continue
                xdotool key --window "$w" Escape mousemove --window "$w" 10 10 click 1 2>/dev/null || true
            done
        fi
        sleep 0.1
    done
    [ -n "$main" ] || { echo "drive: no main window" >&2; return 1; }
    mark "memorisation window shown"
    xdotool windowfocus --sync "$main"
    # Space presses that reach the program too close together read as auto-repeat, which a
    # button ignores: the presses are not counted on. After the last deal "Check" has the
    # focus, so Space goes on until the recall window is there.
    xdotool key --delay 30 --repeat 52 space
    recall=""
    for _ in $(seq 60); do
        sleep 0.15
        recall=$(window_of "$zpid" "$RECALL_SIZE") && break
        xdotool key space
    done
    [ -n "$recall" ] || { echo "drive: no recall window" >&2; return 1; }
    mark "recall window shown"
    # "Check Card" with no card selected, until the 52nd click ends the run with the result box.
    xdotool mousemove --window "$recall" 123 558 click --repeat 52 --delay 30 1
    box=""
    for _ in $(seq 60); do
        sleep 0.1
        box=$(xdotool search --onlyvisible --name '^Cards Memorized$' | head -1) && [ -n "$box" ] && break
        xdotool mousemove --window "$recall" 123 558 click 1
    done
    [ -n "$box" ] || { echo "drive: no result box" >&2; return 1; }
    mark "result box shown"
    # What the resident set is made of, near where the run's peak is set.
    [ -n "$SMAPS" ] && cp "/proc/$zpid/smaps" "$SMAPS" 2>/dev/null || true
    xdotool windowfocus --sync "$box" key Return
    sleep 0.2
    xdotool mousemove --window "$recall" 283 558 click 1   # "Exit"
    await_window "$zpid" "$MAIN_SIZE" >/dev/null || { echo "drive: no fresh main window" >&2; return 1; }
    mark "fresh memorisation window shown"
    sleep 0.3
    mark "end"
    end_program "$tpid" "$zpid"
    wait "$sampler" 2>/dev/null || true
    MARKS=""
    DRIVE_SECONDS=$(awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }')
}

# The bare window of the given size, shown for the given seconds.
show_bare() {
    local timefile=$1 seconds=$2 size=$3 start tpid bpid
    start=$(now)
    /usr/bin/time -v -o "$timefile" "$BIN/bare_window" --size "$size" >/dev/null 2>&1 &
    tpid=$!
    bpid=$(child_of "$tpid") || { echo "bare_window did not start" >&2; return 1; }
    RUNNING=$bpid
    await_window "$bpid" "$size" >/dev/null || { echo "bare window not shown" >&2; return 1; }
    sleep 0.5
    [ -n "$SMAPS" ] && cp "/proc/$bpid/smaps" "$SMAPS" 2>/dev/null || true
    sleep "$(awk -v s="$seconds" -v a="$start" -v b="$(now)" 'BEGIN { r = s - (b - a); print (r > 0 ? r : 0) }')"
    end_program "$tpid" "$bpid"
}

: >"$WORK/rss-zelvara"; : >"$WORK/rss-bare"; : >"$WORK/rss-bare-recall"; : >"$WORK/drive-seconds"
: >"$WORK/rss-same"; : >"$WORK/anon-zelvara"; : >"$WORK/anon-same"
SMAPS=""   # where the next run leaves the smaps of its process, when set
# A whole driven run of zelvara (z) or of the same-controls program (s), its figures kept.
drive_measured() {
    local which=$1 i=$2 program trace
    case $which in z) program=zelvara; trace=$WORK/trace-$i ;; s) program=same_controls; trace=$WORK/trace-s-$i ;; esac
    [ "$i" -eq 1 ] && SMAPS=$WORK/smaps-$program
    if ! drive_run "$program" "$WORK/time-$which-$i" "$trace"; then
        echo "driving a whole run of $program failed (run $i)" >&2
        if command -v import >/dev/null; then
            import -window root "$BUILD_DIR/drive-failure.png" && echo "screen: $BUILD_DIR/drive-failure.png" >&2
        fi
        return 1
    fi
    SMAPS=""
    case $which in
        z) echo "$DRIVE_SECONDS" >>"$WORK/drive-seconds"
           max_rss_kb "$WORK/time-z-$i" >>"$WORK/rss-zelvara"; max_anon_kb "$trace" >>"$WORK/anon-zelvara" ;;
        s) max_rss_kb "$WORK/time-s-$i" >>"$WORK/rss-same"; max_anon_kb "$trace" >>"$WORK/anon-same" ;;
    esac
}
for i in $(seq "$RUNS"); do
    # zelvara and the same-controls program one after the other, each round in another order.
    if [ $((i % 2)) -eq 1 ]; then order="z s"; else order="s z"; fi
    for which in $order; do drive_measured "$which" "$i" || exit 1; done
    show_bare "$WORK/time-b-$i" "$DRIVE_SECONDS" "$MAIN_SIZE" || exit 1
    max_rss_kb "$WORK/time-b-$i" >>"$WORK/rss-bare"
    # The peak is in the recall window: a bare window of its size pays the same backing store.
    [ "$i" -eq 1 ] && SMAPS=$WORK/smaps-bare-recall
    show_bare "$WORK/time-r-$i" "$DRIVE_SECONDS" "$RECALL_SIZE" || exit 1
    SMAPS=""
    max_rss_kb "$WORK/time-r-$i" >>"$WORK/rss-bare-recall"
done
RSS_Z=$(median <"$WORK/rss-zelvara"); RSS_Z_MAX=$(maximum <"$WORK/rss-zelvara")
RSS_B=$(median <"$WORK/rss-bare"); RSS_B_MAX=$(maximum <"$WORK/rss-bare")
RSS_RATIO=$(ratio "$RSS_Z" "$RSS_B")
RSS_BR=$(median <"$WORK/rss-bare-recall")
RSS_RATIO_RECALL=$(ratio "$RSS_Z" "$RSS_BR")
DRIVE_S=$(median <"$WORK/drive-seconds")
# Against the same windows with nothing behind them (bench/same_controls.cpp).
RSS_S=$(median <"$WORK/rss-same"); RSS_S_MAX=$(maximum <"$WORK/rss-same")
ANON_Z=$(median <"$WORK/anon-zelvara"); ANON_Z_MAX=$(maximum <"$WORK/anon-zelvara")
ANON_S=$(median <"$WORK/anon-same"); ANON_S_MAX=$(maximum <"$WORK/anon-same")
ratio3() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
RSS_RATIO_SAME=$(ratio3 "$RSS_Z" "$RSS_S")
ANON_RATIO_SAME=$(ratio3 "$ANON_Z" "$ANON_S")

# The traces by step of the run: for each step, the largest sampled resident set and the
# high-water mark at its end; the step in which the high-water mark reached its final value
# is where the run's peak was set.
STEPS=("splash (passed after 1 s)" "memorisation window: 52 deals" "recall window: 52 picks" \
    "result box, then Exit" "fresh memorisation window")
trace_steps() {   # trace marks → "step-index max-rss-kB hwm-at-end-kB max-anon-kB" lines, then "peak step-index"
    awk 'FNR == NR { t[++n] = $1; next }
         { while (k < n && $1 >= t[k + 1]) k++; s = k < 1 ? 1 : (k > 5 ? 5 : k)
           if ($2 > mx[s]) mx[s] = $2; end[s] = $3; if ($3 > hwm) { hwm = $3; at = s }
           if ($4 > an[s]) an[s] = $4 }
         END { for (i = 1; i <= 5; i++) print i, mx[i] + 0, end[i] + 0, an[i] + 0; print "peak", at }' "$2" "$1"
}
for i in $(seq "$RUNS"); do
    trace_steps "$WORK/trace-$i" "$WORK/trace-$i.marks" >"$WORK/steps-$i"
    trace_steps "$WORK/trace-s-$i" "$WORK/trace-s-$i.marks" >"$WORK/same-steps-$i"
done
declare -A STEP_MAX STEP_HWM STEP_PEAKS
for k in 1 2 3 4 5; do
    STEP_MAX[$k]=$(cat "$WORK"/steps-* | awk -v k="$k" '$1 == k { print $2 }' | median)
    STEP_HWM[$k]=$(cat "$WORK"/steps-* | awk -v k="$k" '$1 == k { print $3 }' | median)
    STEP_PEAKS[$k]=$(cat "$WORK"/steps-* | awk -v k="$k" '$1 == "peak" && $2 == k' | wc -l)
done
declare -A SAME_MAX SAME_ANON STEP_ANON SAME_PEAKS
for k in 1 2 3 4 5; do
    STEP_ANON[$k]=$(cat "$WORK"/steps-* | awk -v k="$k" '$1 == k { print $4 }' | median)
    SAME_MAX[$k]=$(cat "$WORK"/same-steps-* | awk -v k="$k" '$1 == k { print $2 }' | median)
    SAME_ANON[$k]=$(cat "$WORK"/same-steps-* | awk -v k="$k" '$1 == k { print $4 }' | median)
    SAME_PEAKS[$k]=$(cat "$WORK"/same-steps-* | awk -v k="$k" '$1 == "peak" && $2 == k' | wc -l)
done
same_step_rows() {
    local k label
    for k in 1 2 3 4 5; do
        label=${STEPS[$((k - 1))]}
        [ "$k" -eq 1 ] && label="splash (passed after 1 s); the same-controls program: its start-up"
        echo "| $label | $(mb "${STEP_MAX[$k]}") | $(mb "${SAME_MAX[$k]}") | $(mb2 "${STEP_ANON[$k]}") | $(mb2 "${SAME_ANON[$k]}") | ${STEP_PEAKS[$k]} / ${SAME_PEAKS[$k]} of $RUNS |"
    done
}
step_rows() {
    local k
    for k in 1 2 3 4 5; do
        echo "| ${STEPS[$((k - 1))]} | $(mb "${STEP_MAX[$k]}") | $(mb "${STEP_HWM[$k]}") | ${STEP_PEAKS[$k]} of $RUNS |"
    done
}

# The resident set by owner, from a process's smaps: kB per owner, in a fixed order.
OWNERS=("Heap and other private memory (\`[heap]\`, anonymous, stacks)"
    "Window contents shared with the X server (backing stores)"
    "The executable: its code and compiled-in pictures"
    "Qt's libraries and plugins"
    "Text: fonts, harfbuzz, freetype, fontconfig, ICU"
    "Picture decoders: libjpeg, libpng, zlib"
    "Everything else: C and C++ runtime, X, D-Bus and glib libraries, locale")
owners() {   # smaps executable → "index kB" lines
    awk -v exe="$2" '
        /^[0-9a-f]+-[0-9a-f]+ / { name = NF >= 6 ? $6 : ""; for (i = 7; i <= NF; i++) name = name " " $i
            if (name == "" || name ~ /^\[(heap|stack|anon)/) k = 1
            else if (name ~ /memfd|SYSV|shm/) k = 2
            else if (name == exe) k = 3
            else if (name ~ /libQt6|qt6\/plugins/) k = 4
            else if (name ~ /harfbuzz|freetype|fontconfig|fonts|icu|graphite|expat|brotli/) k = 5
            else if (name ~ /libjpeg|libpng|libz\./) k = 6
            else k = 7
            next }
        /^Rss:/ { kb[k] += $2 }
        END { for (k = 1; k <= 7; k++) print k, kb[k] + 0 }' "$1"
}
owner_rows() {
    local k z b c
    [ -f "$WORK/smaps-zelvara" ] && [ -f "$WORK/smaps-bare-recall" ] && [ -f "$WORK/smaps-same_controls" ] \
        || { echo "| (no snapshot taken) | | | | |"; return; }
    owners "$WORK/smaps-zelvara" "$(realpath "$BIN/zelvara")" >"$WORK/owners-z"
    owners "$WORK/smaps-bare-recall" "$(realpath "$BIN/bare_window")" >"$WORK/owners-b"
    owners "$WORK/smaps-same_controls" "$(realpath "$BIN/same_controls")" >"$WORK/owners-s"
    for k in 1 2 3 4 5 6 7; do
        z=$(awk -v k="$k" '$1 == k { print $2 }' "$WORK/owners-z"); b=$(awk -v k="$k" '$1 == k { print $2 }' "$WORK/owners-b")
        c=$(awk -v k="$k" '$1 == k { print $2 }' "$WORK/owners-s")
        echo "| ${OWNERS[$((k - 1))]} | $(mb "$z") | $(mb "$c") | $(mb "$b") | $(kb_diff "$z" "$c") | $(kb_diff "$z" "$b") |"
    done
    z=$(awk '{ s += $2 } END { print s }' "$WORK/owners-z"); b=$(awk '{ s += $2 } END { print s }' "$WORK/owners-b")
    c=$(awk '{ s += $2 } END { print s }' "$WORK/owners-s")
    echo "| **Resident set** | $(mb "$z") | $(mb "$c") | $(mb "$b") | $(kb_diff "$z" "$c") | $(kb_diff "$z" "$b") |"
}
kb_diff() { awk -v d=$(($1 - $2)) 'BEGIN { printf "%+.1f MB", d / 1024 }'; }

# The private anonymous memory of a process by kind, from its smaps (the Anonymous lines):
# kB per kind, in a fixed order.
ANON_KINDS=("\`[heap]\`: the C library's main heap"
    "Anonymous mappings: large blocks the C library maps on their own, its other threads' heaps, the libraries' zeroed data"
    "Stacks"
    "Written pages of mapped files: the libraries' and the executable's relocated data")
anon_kinds() {   # smaps → "index kB" lines
    awk '
        /^[0-9a-f]+-[0-9a-f]+ / { name = NF >= 6 ? $6 : ""
            k = name == "[heap]" ? 1 : (name == "" || name ~ /^\[anon/ ? 2 : (name ~ /^\[stack/ ? 3 : 4)); next }
        /^Anonymous:/ { kb[k] += $2 }
        END { for (k = 1; k <= 4; k++) print k, kb[k] + 0 }' "$1"
}
anon_rows() {
    local k z c
    [ -f "$WORK/smaps-zelvara" ] && [ -f "$WORK/smaps-same_controls" ] || { echo "| (no snapshot taken) | | | |"; return; }
    anon_kinds "$WORK/smaps-zelvara" >"$WORK/anon-kinds-z"
    anon_kinds "$WORK/smaps-same_controls" >"$WORK/anon-kinds-s"
    for k in 1 2 3 4; do
        z=$(awk -v k="$k" '$1 == k { print $2 }' "$WORK/anon-kinds-z"); c=$(awk -v k="$k" '$1 == k { print $2 }' "$WORK/anon-kinds-s")
        echo "| ${ANON_KINDS[$((k - 1))]} | $z kB | $c kB | $(printf '%+d kB' $((z - c))) |"
    done
    z=$(awk '{ s += $2 } END { print s }' "$WORK/anon-kinds-z"); c=$(awk '{ s += $2 } END { print s }' "$WORK/anon-kinds-s")
    echo "| **Private anonymous memory** | $z kB | $c kB | $(printf '%+d kB' $((z - c))) |"
}

# --- the memorisation clock against the wall clock ------------------------------------------
echo "== clock (${CLOCK_SECONDS} s)"
"$BIN/bench_windows" --clock "$CLOCK_SECONDS" --out "$WORK/clock.txt" >/dev/null 2>"$WORK/clock.err" \
    || { cat "$WORK/clock.err" >&2; exit 1; }
C=$WORK/clock.txt

# --- the windows over scores files a person or another program may have left ----------------
echo "== large scores files"
"$BIN/bench_windows" --large-files 5 --out "$WORK/large.txt" >/dev/null 2>"$WORK/large.err" \
    || { cat "$WORK/large.err" >&2; exit 1; }
L=$WORK/large.txt
LOAD_AFTER=$(cut -d' ' -f1-3 /proc/loadavg)

# --- results ------------------------------------------------------------------------------
CPU=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
QT=$(value qt.version "$W")
DEAL_RATIO=$(value deal.ratio_median "$W")
DEAL_MAX=$(value deal.worst_ms "$W")
CLOCK_OFF=$(value clock.shown_minus_wall_s "$C")
mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }
mb2() { awk -v k="$1" 'BEGIN { printf "%.2f MB", k / 1024 }'; }
mi() { awk -v n="$1" 'BEGIN { printf "%.2f M", n / 1e6 }'; }
phase_rows() {
    local phase label
    for phase in main sub.resources qapp prepare picture sub.decompress sub.plugins show total; do
        case $phase in
            main) label="Process start until \`main\`: loading and relocating the libraries, static initialisers" ;;
            sub.resources) label="… of which registering the compiled-in resources" ;;
            qapp) label="\`QApplication\`: platform plugin, X connection, input methods" ;;
            prepare) label="The program's own objects until the picture is read" ;;
            picture) label="The splash picture: reader, resource, decoding, pixmap" ;;
            sub.decompress) label="… of which unpacking the compressed resource" ;;
            sub.plugins) label="… of which loading image format plugins" ;;
            show) label="Polish, layout, native window, show: until the map request" ;;
            total) label="**Total**" ;;
        esac
        echo "| $label | $(mi "${INSTR[zelvara.$phase]}") | $(mi "${INSTR[bare_splash.$phase]}") | $(mi "${INSTR[bare_window.$phase]}") | $(awk -v a="${INSTR[zelvara.$phase]}" -v b="${INSTR[bare_splash.$phase]}" 'BEGIN { printf "%+.2f M", (a - b) / 1e6 }') |"
    done
}

MEASURING_SECONDS=$(($(date +%s) - MEASURING_SINCE))
cat >"$OUT" <<EOF
# Benchmark results

Run by \`bash bench/run_bench.sh\` on $(date -u '+%Y-%m-%d %H:%M UTC'); after the build the run took
$((MEASURING_SECONDS / 60)) min $((MEASURING_SECONDS % 60)) s, $CLOCK_SECONDS s of them for the clock.
Machine: $(nproc) cores, ${CPU}; load average (1, 5, 15 min) before $LOAD_BEFORE, after the timed
start-ups $LOAD_STARTUP, at the end $LOAD_AFTER.
Qt $QT, Release build, Xvfb 1920x1080x24 with the xcb platform and no window manager.

| Measure | Runs | Median | Worst | Yardstick (median) | Ratio | Target | Met |
|---|---|---|---|---|---|---|---|
| Deal: release of the click on "Next Card" until the card is painted and flushed | $(value deal.runs "$W") | $(fmt 3 "$(value deal.median_ms "$W")") ms | $(fmt 2 "$DEAL_MAX") ms ($(value deal.worst_at "$W")) | QImage load of the same file: $(fmt 3 "$(value decode.median_ms "$W")") ms | $(fmt 2 "$DEAL_RATIO")× | none (painting the card and the released button) | |
| Deals over 16 ms | $(value deal.runs "$W") | | | | | none | $(verdict test "$(value deal.over_16ms "$W")" -eq 0) ($(value deal.over_16ms "$W")) |
| … of which the deal handler (released → clicked handled) | $(value deal.handler.runs "$W") | $(fmt 3 "$(value deal.handler.median_ms "$W")") ms | $(fmt 2 "$(value deal.handler.worst_ms "$W")") ms | same | $(fmt 2 "$(value deal.handler.ratio_median "$W")")× | | |
| Recall window: construct, centre, show until the first paint is flushed | $(value recall_open.runs "$W") | $(fmt 1 "$(value recall_open.median_ms "$W")") ms | $(fmt 1 "$(value recall_open.worst_ms "$W")") ms ($(value recall_open.worst_at "$W")) | empty window of its size with one picture, interleaved: $(fmt 1 "$(value recall_open.empty.median_ms "$W")") ms | $(fmt 2 "$(value recall_open.ratio_median "$W")")× | ≤ 1.5× | $(verdict le "$(value recall_open.ratio_median "$W")" 1.5) |
| … in instructions (callgrind) | $COUNT_RUNS | $(mi "$(value recall.total "$RC")") | | $(mi "$(value empty.total "$RC")") | ${RECALL_INSTR_RATIO}× | | |
| … within one 60 Hz frame, as an indication | $(value recall_open.runs "$W") | $(fmt 1 "$(value recall_open.median_ms "$W")") ms | | | | ≤ 16.7 ms (median) | $(verdict le "$(value recall_open.median_ms "$W")" 16.7) |
| Judging a right pick: release of "Check Card" until the card is painted and flushed | $(value pick.runs "$W") | $(fmt 3 "$(value pick.median_ms "$W")") ms | $(fmt 2 "$(value pick.worst_ms "$W")") ms ($(value pick.worst_at "$W")) | | | ≤ 16 ms | $(verdict le "$(value pick.worst_ms "$W")" 16) |
| Start-up until the first top-level window is mapped (the splash) | $STARTUP_RUNS | $(fmt 1 "${START_MED[zelvara]}") ms | $(fmt 1 "${START_MAX[zelvara]}") ms | bare splash: $(fmt 1 "${START_MED[bare_splash]}") ms | ${START_RATIO_SPLASH}× | ≤ 1.15× | $(verdict le "$START_RATIO_SPLASH" 1.15) |
| … against the bare window | $STARTUP_RUNS | | | bare window: $(fmt 1 "${START_MED[bare_window]}") ms | ${START_RATIO_WINDOW}× | ≤ 1.3× | $(verdict le "$START_RATIO_WINDOW" 1.3) |
| Instructions from the process start until the first map request | $COUNT_RUNS | $(mi "${INSTR[zelvara.total]}") | | bare splash: $(mi "${INSTR[bare_splash.total]}"); bare window: $(mi "${INSTR[bare_window.total]}") | ${INSTR_RATIO_SPLASH}× (bare window: ${INSTR_RATIO_WINDOW}×) | ≤ 1.2× the bare splash | $(verdict le "$INSTR_RATIO_SPLASH" 1.2) |
| Peak memory (maximum RSS) over a whole run of about $(fmt 1 "$DRIVE_S") s | $RUNS | $(mb "$RSS_Z") | $(mb "$RSS_Z_MAX") | bare Qt window shown as long: $(mb "$RSS_B") (worst $(mb "$RSS_B_MAX")) | ${RSS_RATIO}× | ≤ 1.4× | $(verdict le "$RSS_RATIO" 1.4) |
| … against a bare window of the recall window's size, $RECALL_SIZE, shown as long | $RUNS | | | $(mb "$RSS_BR") | ${RSS_RATIO_RECALL}× | ≤ 1.2× | $(verdict le "$RSS_RATIO_RECALL" 1.2) |
| … against the same windows with nothing behind them (\`same_controls\`), driven the same way, interleaved | $RUNS | $(mb2 "$RSS_Z") | $(mb2 "$RSS_Z_MAX") | same controls: $(mb2 "$RSS_S") (worst $(mb2 "$RSS_S_MAX")) | ${RSS_RATIO_SAME}× | ≤ 1.01× | $(verdict le "$RSS_RATIO_SAME" 1.01) |
| Peak private anonymous memory (largest \`RssAnon\` sampled every 10 ms) over the same runs | $RUNS | $(mb2 "$ANON_Z") | $(mb2 "$ANON_Z_MAX") | same controls: $(mb2 "$ANON_S") (worst $(mb2 "$ANON_S_MAX")) | ${ANON_RATIO_SAME}× | ≤ 0.85× | $(verdict le "$ANON_RATIO_SAME" 0.85) |
| High scores window over a 100 MB scores.txt of blank lines: construct, show until the first paint | $(value large.blank_100mb.high_scores.runs "$L") | $(fmt 1 "$(value large.blank_100mb.high_scores.median_ms "$L")") ms | $(fmt 1 "$(value large.blank_100mb.high_scores.worst_ms "$L")") ms ($(value large.blank_100mb.high_scores.worst_at "$L")) | processor time of the thread: $(fmt 1 "$(value large.blank_100mb.high_scores.cpu.median_ms "$L")") ms, worst $(fmt 1 "$(value large.blank_100mb.high_scores.cpu.worst_ms "$L")") ms | | ≤ 200 ms | $(verdict le "$(value large.blank_100mb.high_scores.worst_ms "$L")" 200) |
| Recording a run over the same file: release of the run's last pick until its handler returns ($(value large.blank_100mb.recording.dialogs "$L")) | $(value large.blank_100mb.recording.runs "$L") | $(fmt 1 "$(value large.blank_100mb.recording.median_ms "$L")") ms | $(fmt 1 "$(value large.blank_100mb.recording.worst_ms "$L")") ms ($(value large.blank_100mb.recording.worst_at "$L")) | processor time of the thread: $(fmt 1 "$(value large.blank_100mb.recording.cpu.median_ms "$L")") ms, worst $(fmt 1 "$(value large.blank_100mb.recording.cpu.worst_ms "$L")") ms | | none (waits for the dialogs it shows) | |
| High scores window over ten names of 1 MiB each | $(value large.names_10x1mib.high_scores.runs "$L") | $(fmt 1 "$(value large.names_10x1mib.high_scores.median_ms "$L")") ms | $(fmt 1 "$(value large.names_10x1mib.high_scores.worst_ms "$L")") ms ($(value large.names_10x1mib.high_scores.worst_at "$L")) | processor time of the thread: $(fmt 1 "$(value large.names_10x1mib.high_scores.cpu.median_ms "$L")") ms, worst $(fmt 1 "$(value large.names_10x1mib.high_scores.cpu.worst_ms "$L")") ms | | ≤ 200 ms | $(verdict le "$(value large.names_10x1mib.high_scores.worst_ms "$L")" 200) |
| Recording a run over the same file ($(value large.names_10x1mib.recording.dialogs "$L")) | $(value large.names_10x1mib.recording.runs "$L") | $(fmt 1 "$(value large.names_10x1mib.recording.median_ms "$L")") ms | $(fmt 1 "$(value large.names_10x1mib.recording.worst_ms "$L")") ms ($(value large.names_10x1mib.recording.worst_at "$L")) | processor time of the thread: $(fmt 1 "$(value large.names_10x1mib.recording.cpu.median_ms "$L")") ms, worst $(fmt 1 "$(value large.names_10x1mib.recording.cpu.worst_ms "$L")") ms | | none (waits for the dialogs it shows) | |
| Clock: shown after $(fmt 3 "$(value clock.wall_s "$C")") s of wall time from the first deal | 1 | $(value clock.shown_s "$C") s | tick $(value clock.ticks "$C") $(fmt 1 "$(value clock.last_tick_late_ms "$C")") ms late; worst tick $(fmt 1 "$(value clock.worst_tick_off_ms "$C")") ms off | | shown − wall: $(fmt 3 "$CLOCK_OFF") s | off by ≤ 1 s | $(verdict awk -v d="$CLOCK_OFF" 'BEGIN { exit !(d >= -1 && d <= 1) }') |

## Start-up by phase

Instructions executed from the start of the process until the program asks the X server to
map its first window (median of $COUNT_RUNS runs under callgrind, \`bench/count_instructions.sh\`).
They do not move with the machine's load, as the times below do.

| Phase | zelvara | bare splash | bare window | zelvara − bare splash |
|---|---|---|---|---|
$(phase_rows)

Where the three phases of the bare window are empty, it has no picture to read: its own
objects, native window and show are all in the last row. What the program costs above the
bare window is, almost all of it, the splash picture itself: decoding the 800 × 533 bitmap in
Qt's reader ($(mi "${INSTR[bare_splash.picture]}") in the bare splash). The bare splash pays
it the same; the last column is what the program adds of its own. Under the session bus the
program's own objects cost about 0.7 M more than where none runs, the bare splash nothing:
the program's first accessibility event, before its map, starts the bridge to the bus.

Times until the first map, $STARTUP_RUNS runs each, the three programs interleaved:

| Program | Median | Middle half | Fastest – slowest |
|---|---|---|---|
$(for name in "${STARTUP_NAMES[@]}"; do
    echo "| $name | $(fmt 1 "${START_MED[$name]}") ms | $(fmt 1 "${START_Q1[$name]}") – $(fmt 1 "${START_Q3[$name]}") ms | $(fmt 1 "${START_MIN[$name]}") – $(fmt 1 "${START_MAX[$name]}") ms |"
done)

## The recall window's opening by step

Instructions (median of $COUNT_RUNS openings under callgrind, \`bench/count_recall.sh\`) and times
(median of $(value recall_open.runs "$W") openings, interleaved) of each step of opening the recall window and,
beside it, the empty window of its size showing one picture (the card back, read from its PNG
file). Both come after one untimed opening of each. The paint step waits for the X server to
draw the window on the screen it first maps it on; on a loaded machine that wait is most of
the time.

| Step | Recall window: instructions | time | Empty window with one picture: instructions | time |
|---|---|---|---|---|
| Constructor: widgets, texts, fonts and names | $(mi "$(value recall.widgets "$RC")") | $(fmt 2 "$(value recall_open.construct.median_ms "$W")") ms (with the pictures) | $(mi "$(value empty.construct "$RC")") | $(fmt 2 "$(value recall_open.empty.construct.median_ms "$W")") ms (with the picture) |
| … its pictures: the icon, the card back, 52 thumbnails | $(mi "$(value recall.pictures "$RC")") | | (the card back decoded: most of the line above) | |
| Polish and layout | $(mi "$(value recall.layout "$RC")") | $(fmt 2 "$(value recall_open.layout.median_ms "$W")") ms | $(mi "$(value empty.layout "$RC")") | $(fmt 2 "$(value recall_open.empty.layout.median_ms "$W")") ms |
| Native window | $(mi "$(value recall.native "$RC")") | $(fmt 2 "$(value recall_open.native.median_ms "$W")") ms | $(mi "$(value empty.native "$RC")") | $(fmt 2 "$(value recall_open.empty.native.median_ms "$W")") ms |
| Centre, show, raise, activate: the map request | $(mi "$(value recall.show "$RC")") | $(fmt 2 "$(value recall_open.show.median_ms "$W")") ms | $(mi "$(value empty.show "$RC")") | $(fmt 2 "$(value recall_open.empty.show.median_ms "$W")") ms |
| First paint, until it is flushed | $(mi "$(value recall.paint "$RC")") | $(fmt 2 "$(value recall_open.paint.median_ms "$W")") ms | $(mi "$(value empty.paint "$RC")") | $(fmt 2 "$(value recall_open.empty.paint.median_ms "$W")") ms |
| **Total** | $(mi "$(value recall.total "$RC")") | $(fmt 2 "$(value recall_open.median_ms "$W")") ms | $(mi "$(value empty.total "$RC")") | $(fmt 2 "$(value recall_open.empty.median_ms "$W")") ms |

## Memory over a whole run

The resident set of \`zelvara\` sampled every 10 ms through each driven run, by step (medians
of $RUNS runs): the largest sample in the step, the kernel's high-water mark at its end, and in
how many runs the step set the run's peak. The bare window reached $(mb "$RSS_B"), the bare window of
the recall window's size $(mb "$RSS_BR").

| Step of the run | Largest sample | High-water mark at the end | Peak set here |
|---|---|---|---|
$(step_rows)

The same runs beside those of the same-controls program (\`bench/same_controls.cpp\`: the
windows of a run, made by the program's own window toolkit, with no run, no high-score table
and no splash behind them), driven by the same keys and clicks, interleaved with them: the
largest resident set and the largest private anonymous memory (\`RssAnon\`) sampled in each
step (medians of $RUNS runs), and in how many runs the step set the peak of the resident set.

| Step of the run | zelvara: resident | same controls: resident | zelvara: private anonymous | same controls: private anonymous | Peak set here (zelvara / same controls) |
|---|---|---|---|---|---|
$(same_step_rows)

What the resident set is made of when the result box is shown, at the end of the recall
window's picks (the step that sets the peak, or the one after it, in the table above), in the
first run of each, beside the bare window of the recall window's size on screen
(\`/proc/PID/smaps\`, resident kB by mapping):

| Owner | zelvara at the result box | same controls at the result box | bare window, $RECALL_SIZE | zelvara − same controls | zelvara − bare window |
|---|---|---|---|---|---|
$(owner_rows)

The private anonymous part of the same snapshots (the \`Anonymous\` lines of \`smaps\`), by kind:

| Kind | zelvara at the result box | same controls at the result box | difference |
|---|---|---|---|
$(anon_rows)

$(if [ -f bench/changes.md ]; then cat bench/changes.md; fi)

How each figure is taken:

- **Deal**: \`bench_windows\`, $(value deal.runs "$W") deals in fresh memorisation windows of 52 deals each, a
  fixed shuffle; each window has been on screen for 100 ms before its first deal, as it
  would be for a user. The button is pressed untimed (\`QTest::mousePress\`); the time runs from
  \`QTest::mouseRelease\` (the click: the button repaints itself released, then the deal loads
  and decodes the JPEG) to the end of \`QWidget::repaint()\` of \`Card_Image\`, which paints the
  window's dirty widgets and flushes them to the X server. The yardstick is \`QImage(path)\` of
  the same file, interleaved with the deals. The handler row is the time between the button's
  \`released()\` and the return of its \`clicked()\` handlers, inside the same deals.
- **Recall window**: as the program opens it (construct, polish and lay out, make the native
  window, \`centreOnScreen\`, show, raise, activate), until the event loop has run the first
  paint of the window, which flushes it; each step timed. The yardstick is an empty \`QWidget\`
  of the same size with one \`QLabel\` showing the card back, read from its PNG file by its
  named format, opened the same way; the two alternate which goes first.
- **Pick**: $(value pick.runs "$W") right picks, 51 in each recall run, timed as deals are. The 52nd pick of a run ends it with
  the name prompt and the result box (answered by \`bench_windows\`), so it is not timed.
- **Session bus**: the whole script runs under \`dbus-run-session\`, a session bus of its own,
  as on a desktop; the program's accessibility bridge connects to it at start-up.
- **Start-up**: \`map_timer\` starts the program and takes the time when the X server reports
  the first map of a top-level window whose \`_NET_WM_PID\` is the program (the splash). One
  untimed warm-up each; then $STARTUP_RUNS rounds of the three programs, each round in another
  order. The bare splash (\`bare_splash\`) shows the program's splash picture, the same
  compiled-in resource read the same way, in a frameless window of the splash's size centred
  on the screen, and does nothing else; the bare window (\`bare_window\`) is an empty \`QWidget\`
  of the main window's size, $MAIN_SIZE. The instruction counts run each program under
  callgrind until its first call of \`xcb_map_window\`, which the time above waits for.
- **Memory**: \`/usr/bin/time -v\` around \`zelvara\`, driven with \`xdotool\` through a whole run
  (the splash is passed with Escape after a second):
  52 deals with Space, Space on "Check", 52 clicks on "Check Card" with no card selected,
  Return on the result box, "Exit", the fresh memorisation window; then SIGTERM. The
  same-controls program (\`same_controls\`) is driven by the same keys and clicks in each
  round, before or after \`zelvara\` in turn: it shows the memorisation window with its menu
  bar, dealing the 52 card pictures from the same JPEG files in card order, then a window of
  the recall window's size with the same 52 option buttons, thumbnails, labels, fonts and
  texts, then the result box, and after "Exit" a fresh memorisation window; each made by the
  same window toolkit calls as the program's. The private anonymous memory is \`RssAnon\` of
  \`/proc/PID/status\`, sampled every 10 ms; it has no high-water mark of its own. The bare
  window is kept on screen for as long, then ended the same way; so is an empty window of the
  recall window's size, where the program's peak is.
- **Large scores files**: \`bench_windows --large-files 5\`: a \`scores.txt\` of 50 million CR LF
  line ends (100 MB), then one of ten records whose names are 1 MiB each, written afresh
  before each measurement. The high scores window, which reads the file as it opens, is
  constructed and shown until its first paint, five times. The recall window reads the file
  only to record a run: five recall runs are ended by a wrong first pick, timed from the
  release of the click on "Check Card" until its handler returns, the file read under the
  lock, the dialogs named in the row shown and answered (each within 5 ms, by a timer) and
  the result box closed. The processor time of the thread over the same span is given beside
  the wall time: other work on a shared machine stretches the wall time but not that.
- **Clock**: \`bench_windows --clock $CLOCK_SECONDS\`: the real \`TimerMain\` in a running event loop,
  a deal every 300 ms until the deck is dealt, the clock read $CLOCK_SECONDS.5 s after the first deal;
  a clock that is right then shows $CLOCK_SECONDS s, 0.5 s behind the wall clock.

The machine is shared: other work running at the same time shows in the worst cases.
EOF
cat "$OUT"

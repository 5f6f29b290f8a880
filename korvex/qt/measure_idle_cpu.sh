#!/bin/sh
# Measures how much of one processor core Korvex takes while it waits: during the four-second
# countdown before a lesson and while the lesson waits for a key. Both waits sleep in the event loop
# rather than spin, so both figures are near zero.
#
# Usage: measure_idle_cpu.sh [PATH_TO_KORVEX_CLICKING]   (default: build/korvex/qt/korvex_clicking)
# The program is the build of Korvex that clicks a button at start. It runs in a fresh temporary
# folder, on a virtual X server when Xvfb is installed, otherwise on Qt's offscreen platform.
set -eu

program=$(realpath "${1:-build/korvex/qt/korvex_clicking}")
seconds=3

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

if command -v Xvfb >/dev/null 2>&1; then
    # The server picks a free display and writes its number to descriptor 3.
    Xvfb -displayfd 3 -screen 0 1024x768x24 3>"$work/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    tries=0
    while [ ! -s "$work/display" ] && [ "$tries" -lt 50 ]; do sleep 0.1; tries=$((tries + 1)); done
    [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb
else
    export QT_QPA_PLATFORM=offscreen
fi

cd "$work"
# The lesson button starts the countdown at once; the lesson then waits for a key that never comes.
KORVEX_CLICK_AT_START=btnLesson "$program" --folder "$work" >"$work/program.log" 2>&1 &
program_pid=$!

# utime + stime of the process, in clock ticks
cpu_ticks() {
    awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$program_pid/stat"
}

measure() {
    what=$1
    before=$(cpu_ticks)
    sleep "$seconds"
    after=$(cpu_ticks)
    percent=$(awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
        'BEGIN { printf "%.2f", t * 100 / (hz * s) }')
    echo "idle CPU, $what: $percent % of one core"
}

sleep 0.5 # start-up
measure "countdown"
sleep 1 # the countdown ends 4 s after the click
measure "lesson waiting for a key"

if ! kill -0 "$program_pid" 2>/dev/null; then
    echo "the program ended early:" >&2
    cat "$work/program.log" >&2
    exit 1
fi

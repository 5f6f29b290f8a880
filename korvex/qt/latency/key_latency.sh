#!/usr/bin/env bash
# Korvex's key latency in a text run beside the floor window, on an X server of its own: a temporary
# practice folder whose lesson texts are lines of one letter pattern, Korvex started there with its
# exercise button clicked for it, the floor beside it, and the timing program run on them.
#   key_latency.sh KORVEX_CLICKING FLOOR TIMER [options of the timing program...]
# Ends with 77 (skipped), saying why, where Xvfb, xdotool or ImageMagick is missing or the timing
# programs were not built.
set -uo pipefail

korvex=$(realpath -m "$1")
floor=$(realpath -m "$2")
timer=$(realpath -m "$3")
shift 3

# shellcheck source-path=SCRIPTDIR source=../../../testing/real_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../testing/real_display.sh"
if [ ! -x "$floor" ] || [ ! -x "$timer" ]; then
    echo "Korvex key latency: skipped, built without the xcb, xcb-damage and xcb-xtest libraries"
    exit 77
fi
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
export HOME=$work/home
mkdir -p "$HOME" "$work/practice"

line=abababababababababababababababab
for level in 1 2 3; do
    for _ in $(seq 100); do printf '%s\r\n' "$line"; done >"$work/practice/Lesson$level.txt"
done

start_server 1280x720
export DISPLAY=$display

(cd "$work" && KORVEX_CLICK_AT_START=btnExercise exec "$korvex" --folder "$work/practice") >"$work/korvex.out" 2>&1 &
korvex_pid=$!
children+=("$korvex_pid")
"$floor" >"$work/floor.out" 2>&1 &
floor_pid=$!
children+=("$floor_pid")

"$timer" "$korvex_pid" "$floor_pid" --line "$line" "$@"
status=$?
if [ "$status" -ne 0 ]; then
    echo "--- output of Korvex"
    cat "$work/korvex.out"
    echo "--- output of the floor"
    cat "$work/floor.out"
fi
exit "$status"

#!/usr/bin/env bash
# Korvex's key latency in a text run beside the floor window, on an X server of its own: a temporary
# practice folder whose lesson texts are lines of one letter pattern, Korvex started there with its
# exercise button clicked for it, the floor beside it, and the timing program run on them.
#   key_latency.sh KORVEX_CLICKING FLOOR TIMER [options of the timing program...]
# Ends with 77 (skipped), saying why, where Xvfb is missing or the timing programs were not built.
set -uo pipefail

korvex=$(realpath -m "$1")
floor=$(realpath -m "$2")
timer=$(realpath -m "$3")
shift 3

command -v Xvfb >/dev/null || { echo "Korvex key latency: skipped, Xvfb is not installed"; exit 77; }
if [ ! -x "$floor" ] || [ ! -x "$timer" ]; then
    echo "Korvex key latency: skipped, built without the xcb, xcb-damage and xcb-xtest libraries"
    exit 77
fi
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS

work=$(mktemp -d)
children=()
cleanup() {
    local pid
    for pid in "${children[@]}"; do kill -TERM "$pid" 2>/dev/null; done
    for _ in $(seq 50); do
        [ -z "$(jobs -pr)" ] && break
        sleep 0.1
    done
    for pid in "${children[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
printf 'leak:libdbus-1.so\nleak:libfontconfig.so\n' >"$work/leaks.supp"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/leaks.supp"
mkdir -p "$HOME" "$work/practice"

line=abababababababababababababababab
for level in 1 2 3; do
    for _ in $(seq 100); do printf '%s\r\n' "$line"; done >"$work/practice/Lesson$level.txt"
done

Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x720x24 3>"$work/display" 2>/dev/null &
children+=($!)
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Korvex key latency: Xvfb did not start"; exit 1; }
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY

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

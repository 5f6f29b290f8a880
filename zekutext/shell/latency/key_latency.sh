#!/usr/bin/env bash
# zekutext's key latency beside the floor window, on an X server of its own wide enough for two
# 3840 x 2160 windows side by side: a temporary practice folder whose text 1 is many short lines, both
# programs started there, and the timing program run on them.
#   key_latency.sh ZEKUTEXT FLOOR TIMER [options of the timing program...]
# Ends with 77 (skipped), saying why, where Xvfb is missing or the timing programs were not built.
set -uo pipefail

zekutext=$(realpath -m "$1")
floor=$(realpath -m "$2")
timer=$(realpath -m "$3")
shift 3

command -v Xvfb >/dev/null || { echo "key latency: skipped, Xvfb is not installed"; exit 77; }
if [ ! -x "$floor" ] || [ ! -x "$timer" ]; then
    echo "key latency: skipped, built without the xcb, xcb-damage and xcb-xtest libraries"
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
# In a sanitizer build the system's D-Bus and font libraries keep some memory to the end.
printf 'leak:libdbus-1.so\nleak:libfontconfig.so\n' >"$work/leaks.supp"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/leaks.supp"
mkdir -p "$HOME" "$work/practice"

line=abc
{
    printf 'key latency\r\n'
    for _ in $(seq 2000); do printf '%s\r\n' "$line"; done
} >"$work/practice/zeku001.zkt"

Xvfb -displayfd 3 -nolisten tcp -screen 0 7680x2160x24 3>"$work/display" 2>/dev/null &
children+=($!)
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "key latency: Xvfb did not start"; exit 1; }
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY

(cd "$work" && exec "$zekutext" --folder "$work/practice") >"$work/zekutext.out" 2>&1 &
zekutext_pid=$!
children+=("$zekutext_pid")
"$floor" >"$work/floor.out" 2>&1 &
floor_pid=$!
children+=("$floor_pid")

"$timer" "$zekutext_pid" "$floor_pid" --line "$line" "$@"
status=$?
if [ "$status" -ne 0 ]; then
    echo "--- output of zekutext"
    cat "$work/zekutext.out"
    echo "--- output of the floor"
    cat "$work/floor.out"
fi
exit "$status"

#!/usr/bin/env bash
# The start-up of both trainers and their progress windows beside the floor window, on an X server of
# its own: practice folders made once in a temporary home, then the timing program run on them.
#   startup_time.sh KORVEX ZEKUTEXT FLOOR TIMER [options of the timing program...]
# Ends with 77 (skipped), saying why, where Xvfb is missing or the timing programs were not built.
set -uo pipefail

korvex=$(realpath -m "$1")
zekutext=$(realpath -m "$2")
floor=$(realpath -m "$3")
timer=$(realpath -m "$4")
shift 4

command -v Xvfb >/dev/null || { echo "start-up time: skipped, Xvfb is not installed"; exit 77; }
if [ ! -x "$floor" ] || [ ! -x "$timer" ]; then
    echo "start-up time: skipped, built without the xcb and xcb-damage libraries"
    exit 77
fi
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS

work=$(mktemp -d)
xvfb=
cleanup() {
    [ -z "$xvfb" ] || kill -TERM "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/home/.local/share
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$HOME"
printf 'leak:libdbus-1.so\nleak:libfontconfig.so\n' >"$work/leaks.supp"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/leaks.supp"

Xvfb -displayfd 3 -nolisten tcp -screen 0 1920x1080x24 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "start-up time: Xvfb did not start"; exit 1; }
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY

# Each program works in a folder of its own; the first round of the timer (not counted) makes it
# and copies the samples in.
cd "$work"
"$timer" --floor "$floor" "$@" \
    -- korvex "$korvex" --folder "$work/korvex" \
    -- zekutext "$zekutext" --folder "$work/zekutext" \
    -- "korvex --progress" "$korvex" --progress --folder "$work/korvex" \
    -- "zekutext --progress" "$zekutext" --progress --folder "$work/zekutext"

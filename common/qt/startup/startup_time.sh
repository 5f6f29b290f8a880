#!/usr/bin/env bash
# The start-up of both trainers and their progress windows beside the floor window, on an X server of
# its own: practice folders made once in a temporary home, then the timing program run on them.
#   startup_time.sh KORVEX ZEKUTEXT FLOOR TIMER [options of the timing program...]
# Ends with 77 (skipped), saying why, where Xvfb, xdotool or ImageMagick is missing or the timing
# programs were not built.
set -uo pipefail

korvex=$(realpath -m "$1")
zekutext=$(realpath -m "$2")
floor=$(realpath -m "$3")
timer=$(realpath -m "$4")
shift 4

# shellcheck source-path=SCRIPTDIR source=../../../testing/real_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../testing/real_display.sh"
if [ ! -x "$floor" ] || [ ! -x "$timer" ]; then
    echo "start-up time: skipped, built without the xcb and xcb-damage libraries"
    exit 77
fi
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME"

start_server 1920x1080
export DISPLAY=$display

# Each program works in a folder of its own; the first round of the timer (not counted) makes it
# and copies the samples in.
cd "$work" || exit 1
"$timer" --floor "$floor" "$@" \
    -- korvex "$korvex" --folder "$work/korvex" \
    -- zekutext "$zekutext" --folder "$work/zekutext" \
    -- "korvex --progress" "$korvex" --progress --folder "$work/korvex" \
    -- "zekutext --progress" "$zekutext" --progress --folder "$work/zekutext"

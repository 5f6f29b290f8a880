#!/usr/bin/env bash
# The weak-key lesson started from outside on a real X display: `korvex --weak-keys --folder DIR`
# begins it at once, and a second `korvex --weak-keys` on the folder of a running Korvex ends at
# once (status 0) and has the running one begin it.
#   weak_keys_test.sh PROGRAM
# Each lesson shows in the history once a key and Esc have ended it. Starts an X server of its own;
# ends with 77 (skipped) where Xvfb, xdotool, sqlite3 or ImageMagick is missing.
set -uo pipefail

program=$(realpath "$1")
# shellcheck source-path=SCRIPTDIR source=../../testing/real_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../testing/real_display.sh"
for tool in sqlite3 import identify convert; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
unset XDG_DATA_HOME KORVEX_CLICK_AT_START
export HOME=$work/home
mkdir -p "$HOME"
start_server
export DISPLAY=$display

weak_lessons() { # folder: the weak-key lessons in its history
    local history=$1/history.sqlite3
    [ -f "$history" ] || { echo 0; return; }
    sqlite3 -readonly "$history" "SELECT count(*) FROM runs WHERE kind = 'weak'" 2>/dev/null || echo 0
}
has_weak_lesson() { [ "$(weak_lessons "$1")" -gt 0 ]; } # folder

# Whether the window shows a lesson's note in its memo, which stays empty through the countdown;
# saves the picture of the window in the file named.
lesson_shown() { # window picture
    local colours
    import -window "$1" "$2" 2>>"$work/output" || return 1
    colours=$(convert "$2" -crop 353x25+8+64 +repage png:- 2>/dev/null | identify -format '%k' - 2>/dev/null)
    [ "${colours:-0}" -ge 8 ]
}

wait_for_lesson() { wait_until 10 lesson_shown "$@"; } # window picture

# Presses a key and Esc into the window until a weak-key lesson has come into the folder's history:
# keys of the countdown are not judged, so the first pair after it ends the lesson that was begun.
end_the_lesson() { # window folder what
    local _
    for _ in $(seq 30); do
        timeout 10 xdotool windowfocus --sync "$1" key --clearmodifiers q Escape 2>/dev/null
        wait_until 1 has_weak_lesson "$2" && return 0
    done
    fail "$3: no weak-key lesson in the history"
    return 1
}

# Started with --weak-keys: the lesson begins without a click.
folder=$work/alone
start_program "$work" --weak-keys --folder "$folder"
if [ -z "$window" ]; then
    fail "--weak-keys: no window"
else
    # The countdown's four seconds, then the first key is named.
    shot=$work/lesson.png
    wait_for_lesson "$window" "$shot" || fail "--weak-keys: no lesson shown in the window"
    [ -n "${WEAK_KEYS_SCREENSHOT:-}" ] && cp "$shot" "$WEAK_KEYS_SCREENSHOT"
    end_the_lesson "$window" "$folder" "--weak-keys"
    aborted=$(sqlite3 -readonly "$folder/history.sqlite3" "SELECT aborted FROM runs WHERE kind = 'weak'" 2>/dev/null)
    [ "$aborted" = 1 ] || fail "--weak-keys: the lesson ended by Esc is kept with aborted '$aborted'"
fi
kill -TERM "$pid"
wait_exit "$pid" 20
status=$?
[ "$status" = 0 ] || fail "--weak-keys: exit status $status, not 0"

# A second copy with --weak-keys hands the lesson to the Korvex that works in the folder.
folder=$work/shared
start_program "$work" --folder "$folder"
first=$pid
first_window=$window
if [ -z "$first_window" ]; then
    fail "second copy: the first shows no window"
else
    lesson_shown "$first_window" "$work/idle.png" && fail "second copy: a lesson before it was asked for"
    (cd "$work" && exec "$program" --weak-keys --folder "$folder") >>"$work/output" 2>&1 &
    second=$!
    children+=("$second")
    wait_exit "$second" 10
    status=$?
    [ "$status" = 0 ] || fail "second copy: exit status $status, not 0"
    [ ! -e "$folder/Korvex.bin" ] || fail "second copy: Korvex.bin was written before any lesson"
    wait_for_lesson "$first_window" "$work/handed.png" || fail "second copy: no lesson shown in the first"
    end_the_lesson "$first_window" "$folder" "second copy"
    running "$first" || fail "second copy: the first copy has ended"
fi
kill -TERM "$first"
wait_exit "$first" 20
status=$?
[ "$status" = 0 ] || fail "second copy: the first copy ended with $status"

if [ "$failures" -ne 0 ]; then
    echo "--- output of the programs"
    cat "$work/output"
    exit 1
fi
echo "--weak-keys begins the lesson, in a new Korvex and in the one that works in the folder"

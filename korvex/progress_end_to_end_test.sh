#!/usr/bin/env bash
# The learner's history on a real X display: two text runs typed through in Korvex each leave a row
# in history.sqlite3 of the practice folder, with the keys typed; F12 opens the progress window
# beside the trainer; `korvex --progress` opens it on its own, as the trainer's program to the task
# bar, and it shows the history.
#   progress_end_to_end_test.sh PROGRAM
# Starts an X server of its own; ends with 77 (skipped) where Xvfb, xdotool, sqlite3, ImageMagick or
# xprop is missing.
set -uo pipefail

program=$(realpath "$1")
# shellcheck source-path=SCRIPTDIR source=../testing/real_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../testing/real_display.sh"
for tool in sqlite3 import identify xprop; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
unset XDG_DATA_HOME KORVEX_CLICK_AT_START

export HOME=$work/home
mkdir -p "$HOME"
start_server
export DISPLAY=$display

folder=$work/practice
mkdir -p "$folder"
printf 'abc\n' >"$folder/Lesson1.txt"
history=$folder/history.sqlite3

rows() { # the rows of the history's runs of Korvex (nothing while there is no history)
    [ -f "$history" ] && sqlite3 -readonly "$history" "SELECT count(*) FROM runs WHERE program = 'korvex'" 2>/dev/null
}

has_rows() { [ "$(rows)" = "$1" ]; } # count

start_program "$work" --folder "$folder"
if [ -z "$window" ]; then
    fail "no trainer window"
else
    [ ! -e "$history" ] || fail "the history was opened at start-up"
    for run in 1 2; do
        timeout 10 xdotool mousemove --window "$window" 72 16 click 1 # btnExercise: Lesson1.txt
        wait_for_korvex_run "$window" "run $run"
        keys a x b c Return # x: a miss while b is due
        wait_until 20 has_rows "$run" || fail "run $run left no row in the history ($(rows) rows)"
    done
    typed=$(sqlite3 -readonly "$history" \
        "SELECT group_concat(k.name || ':' || k.trials || '/' || k.misses, ' ') FROM run_keys k
         JOIN runs r ON r.id = k.run_id WHERE r.id = (SELECT max(id) FROM runs)" 2>/dev/null)
    [ "$typed" = "Enter:1/0 A:1/0 B:1/1 C:1/0" ] || fail "the last run's keys are '$typed'"
    finished=$(sqlite3 -readonly "$history" "SELECT count(*) FROM runs WHERE kind = 'text' AND aborted = 0" 2>/dev/null)
    [ "$finished" = 2 ] || fail "$finished finished text runs, not 2"

    before=$(windows_of "$pid" | wc -l)
    keys F12
    wait_until 20 more_windows_than "$pid" "$before" ||
        fail "F12 opened no progress window ($before windows, then $(windows_of "$pid" | wc -l))"
fi
kill -TERM "$pid"
wait_exit "$pid" 20
status=$?
[ "$status" = 0 ] || fail "the trainer's exit status $status, not 0"

# The progress window of its own, over the two runs.
start_program "$work" --progress --folder "$folder"
if [ -z "$window" ]; then
    fail "korvex --progress showed no window"
else
    wait_until 20 shows_colours 16 "$window" ||
        fail "the progress window looks blank ($(window_colours "$window") colours)"
    # The task bar groups the window with the trainer's by its class.
    class=$(xprop -id "$window" WM_CLASS 2>>"$work/output")
    [ "$class" = 'WM_CLASS(STRING) = "korvex", "Korvelle"' ] || fail "the progress window's class: $class"
    [ "$(rows)" = 2 ] || fail "opening the progress window changed the history"
    kill -TERM "$pid"
    wait_exit "$pid" 20
fi

if [ "$failures" -ne 0 ]; then
    echo "--- output of the programs"
    cat "$work/output"
    exit 1
fi
echo "two runs kept in the history; the progress window opens by F12 and by --progress"

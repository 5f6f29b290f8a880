#!/usr/bin/env bash
# Korvex as a learner uses it, on a real X display: a practice folder named with --folder is made and
# seeded beside a lesson of the learner's own (LF line ends), the exercise button loads that lesson,
# typing it through records the run in Korvex.bin; started from an empty home folder without
# --folder, the trainer makes its own data folder there, seeds it and keeps its record in it.
#   end_to_end_test.sh PROGRAM SAMPLES_FOLDER
# Starts an X server of its own; ends with 77 (skipped) where Xvfb, xdotool or ImageMagick is missing.
set -uo pipefail

program=$(realpath "$1")
samples=$(realpath "$2")
# shellcheck source-path=SCRIPTDIR source=../testing/real_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../testing/real_display.sh"
unset XDG_DATA_HOME

readonly record_size=2136

# No run of this test touches the real home folder. The font library keeps its cache outside the
# home judged below, which only the program's own files may enter: a system cache older than the
# installed fonts has it write one of its own.
export HOME=$work/home XDG_CACHE_HOME=$work/cache
mkdir -p "$HOME"

start_server
export DISPLAY=$display

seeded() { # folder what: every lesson there, as the samples are
    local sample name
    for sample in "$samples"/*.txt; do
        name=$(basename "$sample")
        cmp -s "$sample" "$1/$name" || fail "$2: $name is not the sample"
    done
}

int32_at() { # file offset: a little-endian 32-bit number of the record
    od -A n -t d4 -j "$2" -N 4 "$1" | tr -d ' '
}

click() { # x y: a click into the window, in its own coordinates
    timeout 10 xdotool mousemove --window "$window" "$1" "$2" click 1
}

# The main path: the exercise button loads Lesson1.txt (level 初級) and counts down four seconds;
# typing the lesson through (Enter for the CR that ends it) ends the run, which saves the record at once.
folder=$work/practice
mkdir -p "$folder"
printf 'abc\n' >"$folder/Lesson1.txt" # the learner's own lesson, as Linux editors save it
start_program "$work" --folder "$folder"
if [ -z "$window" ]; then
    fail "main path: no window"
else
    click 72 16 # btnExercise
    wait_for_korvex_run "$window" "main path"
    keys a b c Return
    wait_until 20 test -f "$folder/Korvex.bin"
fi
if [ -f "$folder/Korvex.bin" ]; then
    size=$(stat -c %s "$folder/Korvex.bin")
    [ "$size" = "$record_size" ] || fail "main path: Korvex.bin has $size bytes, not $record_size"
    # textLength: "abc" and the CR after the last piece
    [ "$(int32_at "$folder/Korvex.bin" 64)" = 4 ] || fail "main path: the record holds no run of the 4-byte lesson"
    [ "$(int32_at "$folder/Korvex.bin" 52)" -gt 0 ] || fail "main path: the record counts no characters typed"
else
    fail "main path: the run wrote no Korvex.bin"
fi
kill -TERM "$pid"
wait_exit "$pid" 20
status=$?
[ "$status" = 0 ] || fail "main path: exit status $status, not 0"
[ "$(cat "$folder/Lesson1.txt")" = abc ] || fail "main path: the learner's Lesson1.txt was changed"
for n in 2 3; do
    cmp -s "$samples/Lesson$n.txt" "$folder/Lesson$n.txt" || fail "main path: Lesson$n.txt is not the sample"
done
[ -z "$(ls -A "$HOME")" ] || fail "main path: the home folder was written to"

# From an empty home folder, started elsewhere without --folder.
mkdir -p "$work/elsewhere"
start_program "$work/elsewhere"
[ -n "$window" ] || fail "empty home: no window"
own=$HOME/.local/share/korvex
seeded "$own" "empty home"
[ "$(stat -c %a "$own" 2>/dev/null)" = 700 ] || fail "empty home: $own is not a private folder"
kill -TERM "$pid"
wait_exit "$pid" 20
status=$?
[ "$status" = 0 ] || fail "empty home: exit status $status, not 0"
size=$(stat -c %s "$own/Korvex.bin" 2>/dev/null)
[ "$size" = "$record_size" ] || fail "empty home: no record of $record_size bytes in $own"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "empty home: the folder it was started in was written to"

if [ "$failures" -ne 0 ]; then
    echo "--- output of the trainer"
    cat "$work/output"
    exit 1
fi
echo "a learner's lesson typed in a named folder; an empty home gets a seeded folder of its own"

#!/usr/bin/env bash
# zekutext as a learner uses it, on a real X display: a practice folder named with --folder is made
# and seeded, a text of the learner's own (UTF-8, LF line ends) is practised from the menu to the
# exit item, and the records land in the folder; started from an empty home folder without
# --folder, the program makes its own data folder there, seeds it and keeps its records in it.
#   end_to_end_test.sh PROGRAM SAMPLES_FOLDER
# Starts an X server of its own; ends with 77 (skipped) where Xvfb, xdotool or ImageMagick is missing.
set -uo pipefail

program=$(realpath "$1")
samples=$(realpath "$2")
# shellcheck source-path=SCRIPTDIR source=../../testing/real_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../testing/real_display.sh"
unset XDG_DATA_HOME

# No run of this test touches the real home folder. The font library keeps its cache outside the
# home judged below, which only the program's own files may enter: a system cache older than the
# installed fonts has it write one of its own.
export HOME=$work/home XDG_CACHE_HOME=$work/cache
mkdir -p "$HOME"

start_server
export DISPLAY=$display

seeded() { # folder what: every sample text there, as the samples are
    local sample name
    for sample in "$samples"/*.zkt; do
        name=$(basename "$sample")
        cmp -s "$sample" "$1/$name" || fail "$2: $name is not the sample"
    done
}

# The main path: title, menu, text 1, its line typed, the result, back to the menu, exit item 8.
folder=$work/practice
mkdir -p "$folder"
printf '狐の練習\nabc\n' >"$folder/zeku001.zkt" # the learner's own text, as Linux editors save it
cp "$folder/zeku001.zkt" "$work/own.zkt"
start_program "$work" --folder "$folder"
if [ -z "$window" ]; then
    fail "main path: no window"
else
    keys space 1 a b c Return Escape 8
fi
wait_exit "$pid" 20
status=$?
[ "$status" = 0 ] || fail "main path: exit status $status, not 0"
cmp -s "$work/own.zkt" "$folder/zeku001.zkt" || fail "main path: the learner's zeku001.zkt was changed"
for n in 2 3 4 5 6; do
    cmp -s "$samples/zeku00$n.zkt" "$folder/zeku00$n.zkt" || fail "main path: zeku00$n.zkt is not the sample"
done
if [ -f "$folder/zekutext.sei" ]; then
    # zeku001.zkt, its best in characters, ..., the number of runs last
    read -r name best _ <<<"$(grep -a '^zeku001.zkt' "$folder/zekutext.sei")"
    runs=$(grep -a '^zeku001.zkt' "$folder/zekutext.sei" | awk '{ print $NF }' | tr -d '\r')
    [ "$name" = zeku001.zkt ] && [ "$best" = 3 ] || fail "main path: zekutext.sei holds no best of 3 characters for text 1"
    [ "$runs" = 1 ] || fail "main path: zekutext.sei counts $runs runs of text 1, not 1"
else
    fail "main path: no zekutext.sei"
fi
spd_lines=$(cat "$folder/zekutext.spd" 2>/dev/null | wc -l)
[ "$spd_lines" = 1 ] || fail "main path: zekutext.spd has $spd_lines lines, not 1"
[ -z "$(ls -A "$HOME")" ] || fail "main path: the home folder was written to"

# From an empty home folder, started elsewhere without --folder.
mkdir -p "$work/elsewhere"
start_program "$work/elsewhere"
[ -n "$window" ] || fail "empty home: no window"
own=$HOME/.local/share/zekutext
seeded "$own" "empty home"
[ "$(stat -c %a "$own" 2>/dev/null)" = 700 ] || fail "empty home: $own is not a private folder"
kill -TERM "$pid"
wait_exit "$pid" 20
status=$?
[ "$status" = 0 ] || fail "empty home: exit status $status, not 0"
for file in zekutext.sei zekutext.log; do
    [ -f "$own/$file" ] || fail "empty home: no $file in $own"
done
[ -z "$(ls -A "$work/elsewhere")" ] || fail "empty home: the folder it was started in was written to"

if [ "$failures" -ne 0 ]; then
    echo "--- output of the program"
    cat "$work/output"
    exit 1
fi
echo "a learner's text practised in a named folder; an empty home gets a seeded folder of its own"

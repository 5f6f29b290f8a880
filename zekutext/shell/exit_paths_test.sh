#!/usr/bin/env bash
# zekutext on a real X display: every way out writes the records once, and a second copy started
# in the same practice folder says so and ends without writing anything.
#   exit_paths_test.sh PROGRAM SAMPLES_FOLDER
# Starts X servers of its own; ends with 77 (skipped) where Xvfb, xdotool or ImageMagick is missing.
set -uo pipefail

program=$(realpath "$1")
samples=$(realpath "$2")
# shellcheck source-path=SCRIPTDIR source=../../testing/real_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../testing/real_display.sh"

new_folder() { # name: a fresh practice folder with the sample texts
    local folder=$work/$1
    mkdir -p "$folder"
    cp "$samples"/*.zkt "$folder"/
    echo "$folder"
}

# Starts the program in a folder on a display; sets `pid`.
launch_program() { # folder display
    (cd "$1" && DISPLAY=$2 exec "$program" --folder "$1") >>"$work/output" 2>&1 &
    pid=$!
    children+=("$pid")
}

# The first visible window of a process, waited for at most twenty seconds.
window_of() { # pid display
    DISPLAY=$2 timeout 20 xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -n 1
}

check_records() { # folder what
    local file lines expected
    for file in zekutext.sei:7 zekutext.log:1; do
        expected=${file#*:}
        file=${file%:*}
        if [ ! -f "$1/$file" ]; then
            fail "$2: no $file"
            continue
        fi
        lines=$(wc -l <"$1/$file")
        [ "$lines" = "$expected" ] || fail "$2: $file has $lines lines, not $expected"
    done
}

start_server
shared=$display

for signal in TERM HUP INT; do
    folder=$(new_folder "signal-$signal")
    launch_program "$folder" "$shared"
    [ -n "$(window_of "$pid" "$shared")" ] || fail "SIG$signal: no window"
    kill "-$signal" "$pid"
    wait_exit "$pid" 20
    status=$?
    [ "$status" = 0 ] || fail "SIG$signal: exit status $status, not 0"
    check_records "$folder" "SIG$signal"
done

# A logout while the records cannot be saved (a folder of the learner's where the new record file
# would go): the reason goes to stderr, no box waits, and the status tells that something stayed unsaved.
folder=$(new_folder unsavable)
mkdir "$folder/zekutext.sei.new"
echo "a note of the learner's" >"$folder/zekutext.sei.new/note.txt"
: >"$work/unsavable.err"
(cd "$folder" && DISPLAY=$shared exec "$program" --folder "$folder") 2>"$work/unsavable.err" &
pid=$!
children+=("$pid")
[ -n "$(window_of "$pid" "$shared")" ] || fail "unsavable: no window"
kill -TERM "$pid"
wait_exit "$pid" 5
status=$?
[ "$status" = 1 ] || fail "unsavable: exit status $status, not 1"
grep -q "zekutext.sei" "$work/unsavable.err" || fail "unsavable: stderr does not name zekutext.sei"
[ -f "$folder/zekutext.sei.new/note.txt" ] || fail "unsavable: the learner's folder was changed"

# The X server goes away under the running program: Qt ends it, the records are written first.
start_server
lost=$display
folder=$(new_folder lost-display)
launch_program "$folder" "$lost"
[ -n "$(window_of "$pid" "$lost")" ] || fail "lost display: no window"
kill -TERM "$server"
wait_exit "$pid" 20
status=$?
[ "$status" != 255 ] || fail "lost display: the program did not end"
check_records "$folder" "lost display"

# A second copy in the folder of a running one: a message box, no records, exit status 1.
folder=$(new_folder second-copy)
launch_program "$folder" "$shared"
first=$pid
[ -n "$(window_of "$first" "$shared")" ] || fail "second copy: the first shows no window"
launch_program "$folder" "$shared"
second=$pid
box=$(window_of "$second" "$shared")
if [ -z "$box" ]; then
    fail "second copy: no message box"
else
    title=$(DISPLAY=$shared xdotool getwindowname "$box")
    [ "$title" = "ゼクTEXT" ] || fail "second copy: the box is titled '$title'"
    DISPLAY=$shared xdotool windowfocus --sync "$box" key Return
fi
wait_exit "$second" 20
status=$?
[ "$status" = 1 ] || fail "second copy: exit status $status, not 1"
for file in zekutext.sei zekutext.log; do
    [ ! -e "$folder/$file" ] || fail "second copy: $file was written"
done
running "$first" || fail "second copy: the first copy has ended"
kill -TERM "$first"
wait_exit "$first" 20
status=$?
[ "$status" = 0 ] || fail "second copy: the first copy ended with $status"
check_records "$folder" "first copy"

if [ "$failures" -ne 0 ]; then
    echo "--- output of the programs"
    cat "$work/output"
    exit 1
fi
echo "all exit paths write the records once"

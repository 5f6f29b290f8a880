#!/usr/bin/env bash
# Korvex on a real X display: SIGTERM, SIGHUP and SIGINT end it as its exit button does (the
# record written, exit status 0), also in the middle of a countdown or a lesson; a second copy
# started in the same practice folder says so and ends without writing the record. When the
# record cannot be saved, a signal ends it at once with the failure on stderr, while the exit
# button says it in a box.
#   exit_paths_test.sh PROGRAM SAMPLES_FOLDER
# PROGRAM is the build that clicks the button KORVEX_CLICK_AT_START names once it runs.
# Starts an X server of its own; ends with 77 (skipped) where Xvfb, xdotool or ImageMagick is missing.
set -uo pipefail

program=$(realpath "$1")
samples=$(realpath "$2")
# shellcheck source-path=SCRIPTDIR source=../../testing/real_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../testing/real_display.sh"
unset KORVEX_CLICK_AT_START

readonly record_size=2136
start_server
export DISPLAY=$display

new_folder() { # name: a fresh practice folder with the lesson texts
    local folder=$work/$1
    mkdir -p "$folder"
    cp "$samples"/*.txt "$folder"/
    echo "$folder"
}

# Starts the program in a folder, clicking the named button once it runs; sets `pid`. Its stderr
# goes to the file named, or with its stdout to the output shown on a failure.
launch_program() { # folder [button [stderr]]
    (cd "$1" && KORVEX_CLICK_AT_START=${2:-} exec "$program" --folder "$1") >>"$work/output" 2>>"${3:-$work/output}" &
    pid=$!
    children+=("$pid")
}

check_record() { # folder what
    local size
    if [ ! -f "$1/Korvex.bin" ]; then
        fail "$2: no Korvex.bin"
        return
    fi
    size=$(stat -c %s "$1/Korvex.bin")
    [ "$size" = "$record_size" ] || fail "$2: Korvex.bin has $size bytes, not $record_size"
}

# Idle, during the countdown of a text run, and while a lesson waits for its first key (after
# the countdown's four seconds).
cases=("TERM idle" "HUP idle" "INT idle" "TERM btnExercise" "TERM btnLesson")
for case in "${cases[@]}"; do
    read -r signal button <<<"$case"
    what="SIG$signal $button"
    folder=$(new_folder "$signal-$button")
    [ "$button" = idle ] && button=
    launch_program "$folder" "$button"
    window=$(first_window "$pid")
    if [ -z "$window" ]; then
        fail "$what: no window"
    elif [ "$button" = btnExercise ]; then
        wait_for 20 "$what: the countdown" korvex_counting_down "$window"
    elif [ "$button" = btnLesson ]; then
        wait_for_korvex_lesson "$window" "$what"
    fi
    kill "-$signal" "$pid"
    wait_exit "$pid" 20
    status=$?
    [ "$status" = 0 ] || fail "$what: exit status $status, not 0"
    check_record "$folder" "$what"
done

# A second copy in the folder of a running one: a message box, no record, exit status 1.
folder=$(new_folder second-copy)
launch_program "$folder"
first=$pid
[ -n "$(first_window "$first")" ] || fail "second copy: the first shows no window"
launch_program "$folder"
second=$pid
box=$(first_window "$second")
if [ -z "$box" ]; then
    fail "second copy: no message box"
else
    title=$(xdotool getwindowname "$box")
    [ "$title" = Korvelle ] || fail "second copy: the box is titled '$title'"
    xdotool windowfocus --sync "$box" key Return
fi
wait_exit "$second" 20
status=$?
[ "$status" = 1 ] || fail "second copy: exit status $status, not 1"
[ ! -e "$folder/Korvex.bin" ] || fail "second copy: Korvex.bin was written"
running "$first" || fail "second copy: the first copy has ended"
kill -TERM "$first"
wait_exit "$first" 20
status=$?
[ "$status" = 0 ] || fail "second copy: the first copy ended with $status"
check_record "$folder" "first copy"

# A record that cannot be saved: a folder in place of the new record beside an old one, with a
# file of the learner's in it, so that it is not an empty leftover that a save may clear.
unsavable_folder() { # name
    local folder
    folder=$(new_folder "$1")
    # An old record with bytes of the learner's after it; it must stay as it is.
    { head -c "$record_size" /dev/zero; echo "the learner's own bytes"; } >"$folder/Korvex.bin"
    cp "$folder/Korvex.bin" "$work/$1.old"
    mkdir "$folder/Korvex.bin.new"
    echo "a note of the learner's" >"$folder/Korvex.bin.new/note.txt"
    echo "$folder"
}

# A signal: nobody is there to answer a box, so the failure goes to stderr and the status.
for signal in TERM HUP INT; do
    what="SIG$signal, record not saved"
    folder=$(unsavable_folder "unsaved-$signal")
    launch_program "$folder" "" "$work/unsaved-$signal.err"
    [ -n "$(first_window "$pid")" ] || fail "$what: no window"
    kill "-$signal" "$pid"
    wait_exit "$pid" 2
    status=$?
    if [ "$status" = 255 ]; then
        fail "$what: still running two seconds after the signal"
    elif [ "$status" = 0 ]; then
        fail "$what: exit status 0"
    fi
    grep -q '^korvex: タイムレコード' "$work/unsaved-$signal.err" ||
        fail "$what: stderr does not tell: $(cat "$work/unsaved-$signal.err")"
    cmp -s "$folder/Korvex.bin" "$work/unsaved-$signal.old" || fail "$what: the old Korvex.bin has changed"
done

# The exit button: the learner is there and is told in a box; the program ends once it is closed.
folder=$(unsavable_folder unsaved-button)
launch_program "$folder" btnExit
main=$(first_window "$pid")
# The box is the second window, over the main window.
box_or_end() { # pid main-window: sets `box`
    box=$(windows_of "$1" | grep -vx "$2" | head -n 1)
    [ -n "$box" ] || ! running "$1"
}
box=
wait_until 20 box_or_end "$pid" "$main"
if [ -z "$box" ]; then
    fail "exit button, record not saved: no message box"
else
    running "$pid" || fail "exit button, record not saved: ended without waiting for the box"
    xdotool windowfocus --sync "$box" key Return
fi
wait_exit "$pid" 20
status=$?
[ "$status" != 255 ] || fail "exit button, record not saved: still running after the box"
cmp -s "$folder/Korvex.bin" "$work/unsaved-button.old" || fail "exit button: the old Korvex.bin has changed"

if [ "$failures" -ne 0 ]; then
    echo "--- output of the program"
    cat "$work/output"
    exit 1
fi
echo "every signal saves the record or says on stderr why it cannot; a second copy writes nothing"

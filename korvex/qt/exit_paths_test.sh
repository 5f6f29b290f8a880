#!/usr/bin/env bash
# Korvex on a real X display: SIGTERM, SIGHUP and SIGINT end it as its exit button does (the
# record written, exit status 0), also in the middle of a countdown or a lesson; a second copy
# started in the same practice folder says so and ends without writing the record.
#   exit_paths_test.sh PROGRAM SAMPLES_FOLDER
# Starts an X server of its own; ends with 77 (skipped) where Xvfb or xdotool is missing.
set -uo pipefail

program=$(realpath "$1")
samples=$(realpath "$2")
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY KORVEX_CLICK_AT_START

readonly record_size=2136
work=$(mktemp -d)
children=()
failures=0

cleanup() {
    local pid
    for pid in "${children[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# On a real display the system's D-Bus and font libraries keep some memory to the end; the leak
# check of a sanitizer build is there for the programs' own code.
printf 'leak:libdbus-1.so\nleak:libfontconfig.so\n' >"$work/leaks.supp"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/leaks.supp"

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

running() { # pid: alive and not yet a zombie
    local state
    [ -r "/proc/$1/stat" ] || return 1
    read -r _ _ state _ <"/proc/$1/stat" || return 1
    [ "$state" != Z ]
}

# Exit status of a child that ends within the given seconds; 255 (after SIGKILL) when it does not.
wait_exit() { # pid seconds
    local pid=$1 tenths=$(($2 * 10))
    while running "$pid" && [ "$tenths" -gt 0 ]; do
        sleep 0.1
        tenths=$((tenths - 1))
    done
    if running "$pid"; then
        kill -KILL "$pid"
        wait "$pid" 2>/dev/null
        return 255
    fi
    wait "$pid"
}

# An X server on a free display.
number_file=$work/display
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$number_file" 2>/dev/null &
children+=($!)
for _ in $(seq 100); do
    [ -s "$number_file" ] && break
    sleep 0.1
done
[ -s "$number_file" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -n 1 "$number_file")

new_folder() { # name: a fresh practice folder with the lesson texts
    local folder=$work/$1
    mkdir -p "$folder"
    cp "$samples"/*.txt "$folder"/
    echo "$folder"
}

# Starts the program in a folder, clicking the named button once it runs; sets `pid`.
start_program() { # folder [button]
    (cd "$1" && KORVEX_CLICK_AT_START=${2:-} exec "$program" --folder "$1") >>"$work/output" 2>&1 &
    pid=$!
    children+=("$pid")
}

# The first visible window of a process, waited for at most twenty seconds.
window_of() { # pid
    timeout 20 xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -n 1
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
cases=("TERM idle 0" "HUP idle 0" "INT idle 0" "TERM btnExercise 1" "TERM btnLesson 5")
for case in "${cases[@]}"; do
    read -r signal button after <<<"$case"
    what="SIG$signal $button"
    folder=$(new_folder "$signal-$button")
    [ "$button" = idle ] && button=
    start_program "$folder" "$button"
    [ -n "$(window_of "$pid")" ] || fail "$what: no window"
    sleep "$after"
    kill "-$signal" "$pid"
    wait_exit "$pid" 20
    status=$?
    [ "$status" = 0 ] || fail "$what: exit status $status, not 0"
    check_record "$folder" "$what"
done

# A second copy in the folder of a running one: a message box, no record, exit status 1.
folder=$(new_folder second-copy)
start_program "$folder"
first=$pid
[ -n "$(window_of "$first")" ] || fail "second copy: the first shows no window"
start_program "$folder"
second=$pid
box=$(window_of "$second")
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

if [ "$failures" -ne 0 ]; then
    echo "--- output of the program"
    cat "$work/output"
    exit 1
fi
echo "every signal saves the record; a second copy writes nothing"

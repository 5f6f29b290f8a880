#!/usr/bin/env bash
# zekutext on a Wayland compositor that dies under it: Qt reports the broken connection from more
# than one thread and ends the process with _exit, yet the exit step must be whole, the run log line
# and zekutext.sei with the practice time up to that moment. A run is first finished on an X server
# (headless weston takes no keys from outside); then the program is started on a headless weston in
# the same folder, practice time passes, and the compositor is killed, several rounds in a row.
#   lost_wayland_test.sh PROGRAM SAMPLES_FOLDER
# Ends with 77 (skipped) where weston, Qt's Wayland plugin, Xvfb, xdotool or
# ImageMagick is missing.
set -uo pipefail

program=$(realpath "$1")
samples=$(realpath "$2")
rounds=${LOST_WAYLAND_ROUNDS:-5}
command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit 77; }
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null)
[ -n "$plugins" ] && [ -e "$plugins/platforms/libqwayland-generic.so" ] ||
    { echo "SKIP: Qt's Wayland plugin is not installed"; exit 77; }
# shellcheck source-path=SCRIPTDIR source=../../testing/real_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../testing/real_display.sh"

runtime=$XDG_RUNTIME_DIR # the test's own, where weston makes its sockets

# The last three numbers of a line of hours, minutes and seconds, as seconds. The Shift-JIS bytes of
# the words around them hold no ASCII digit.
seconds_in() { # line
    local numbers
    mapfile -t numbers < <(printf '%s' "$1" | LC_ALL=C grep -ao '[0-9]\+' | tail -n 3)
    [ "${#numbers[@]}" = 3 ] || { echo -1; return; }
    echo $((10#${numbers[0]} * 3600 + 10#${numbers[1]} * 60 + 10#${numbers[2]}))
}
total_seconds() { # folder: the total practice time in zekutext.sei (first line)
    seconds_in "$(head -n 1 "$1/zekutext.sei" 2>/dev/null)"
}
lines_of() { # file: its number of lines, 0 when it is missing
    if [ -f "$1" ]; then wc -l <"$1"; else echo 0; fi
}

# Starts a headless weston on its own socket; sets `compositor` and `socket`.
start_compositor() { # name
    socket=$1
    weston --backend=headless-backend.so --use-pixman --socket="$socket" --idle-time=0 \
        >>"$work/weston.log" 2>&1 &
    compositor=$!
    children+=("$compositor")
    wait_until 20 socket_or_ended "$runtime/$socket" "$compositor"
    [ -S "$runtime/$socket" ] || { echo "FAIL: weston did not start within 20 s"; cat "$work/weston.log"; exit 1; }
}

has_picture() { grep -aq 'wl_surface@[0-9]*\.attach(wl_buffer@' "$1"; } # protocol log
picture_or_ended() { has_picture "$1" || ! running "$2"; } # protocol log, pid

# A short text, its run finished on an X server: the records as a learner leaves them after practice.
folder=$work/practice
mkdir -p "$folder"
cp "$samples"/*.zkt "$folder"/
printf '狐の練習\nab\n' >"$folder/zeku001.zkt"
start_server
export DISPLAY=$display
start_program "$work" --folder "$folder"
[ -n "$window" ] || { echo "FAIL: no window on the X server"; cat "$work/output"; exit 1; }
keys space 1 a b Return Escape 8
wait_exit "$pid" 20
status=$?
[ "$status" = 0 ] || fail "finished run: exit status $status, not 0"
[ "$(lines_of "$folder/zekutext.log")" = 1 ] || fail "finished run: zekutext.log has no line"
[ "$(total_seconds "$folder")" -ge 0 ] || fail "finished run: zekutext.sei holds no total practice time"
unset DISPLAY
[ "$failures" = 0 ] || { cat "$work/output"; exit 1; }

lost_records=0
for round in $(seq "$rounds"); do
    before_total=$(total_seconds "$folder")
    before_lines=$(lines_of "$folder/zekutext.log")
    start_compositor "zekutext-lost-$round"
    # The client's protocol log tells when its window has a picture, so the message loop runs.
    trace=$work/trace-$round
    (cd "$work" && WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        exec "$program" --folder "$folder") >"$trace" 2>&1 &
    pid=$!
    children+=("$pid")
    wait_until 20 picture_or_ended "$trace" "$pid"
    if ! has_picture "$trace"; then
        fail "round $round: no window on weston within 20 s"
        grep -av '^\[' "$trace" | tail -n 20
        break
    fi
    # The practice time whose loss the check would see: two seconds at the least.
    sleep 2.2
    kill -KILL "$compositor"
    wait "$compositor" 2>/dev/null
    wait_exit "$pid" 20
    status=$?
    [ "$status" != 255 ] || fail "round $round: the program did not end"
    lines=$(lines_of "$folder/zekutext.log")
    if [ "$lines" != $((before_lines + 1)) ]; then
        fail "round $round: zekutext.log has $lines lines, not $((before_lines + 1))"
        lost_records=$((lost_records + 1))
        continue
    fi
    logged=$(seconds_in "$(tail -n 1 "$folder/zekutext.log")")
    total=$(total_seconds "$folder")
    # The exit step reads the clock for the log line first, for the records a moment later.
    if [ "$logged" -lt 2 ] || [ "$total" -lt $((before_total + logged)) ] ||
        [ "$total" -gt $((before_total + logged + 1)) ]; then
        fail "round $round: zekutext.sei holds $total s of practice, not $before_total s + the logged $logged s"
        lost_records=$((lost_records + 1))
    fi
    [ "$(lines_of "$folder/zekutext.sei")" = 7 ] || fail "round $round: zekutext.sei is not whole"
done

if [ "$failures" -ne 0 ]; then
    echo "the records were lost in $lost_records of $rounds rounds"
    echo "--- output of the program on the X server"
    cat "$work/output"
    exit 1
fi
echo "a dying Wayland compositor lost no practice time in $rounds rounds"

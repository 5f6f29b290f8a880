#!/usr/bin/env bash
# The learner's history on a real X display: a folder whose best log holds an older best gets a new
# history.sqlite3 with that best imported as the program starts, before any run; two runs of a text
# each leave a row, with the character typed in place of the one due; F12 opens the progress window
# beside the trainer; `zekutext --progress` opens it on its own, as the trainer's program to the task
# bar, and it shows the history.
#   progress_end_to_end_test.sh PROGRAM
# Starts an X server of its own; ends with 77 (skipped) where Xvfb, xdotool, sqlite3, iconv,
# ImageMagick or xprop is missing.
set -uo pipefail

program=$(realpath "$1")
# shellcheck source-path=SCRIPTDIR source=../../testing/real_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../testing/real_display.sh"
for tool in sqlite3 iconv import identify xprop; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
unset XDG_DATA_HOME

export HOME=$work/home
mkdir -p "$HOME"
start_server
export DISPLAY=$display

folder=$work/practice
mkdir -p "$folder"
printf 'Two letters\r\nab\r\n' >"$folder/zeku001.zkt"
# An older best of text 1, as the best log of an existing learner holds it (Shift-JIS).
printf '01/03/09 22:56:30 zeku001.zkt  450字 236.4字( 47.3ﾜｰﾄﾞ)/分   0時間12分 5秒 12回\r\n' |
    iconv -f UTF-8 -t CP932 >"$folder/zekutext.spd"
history=$folder/history.sqlite3

query() { # sql: one answer from the history (nothing while there is none)
    [ -f "$history" ] && sqlite3 -readonly "$history" "$1" 2>/dev/null
}

wait_for_runs() { # count [imported]: runs typed in this test, or with 1 the imported ones
    for _ in $(seq 80); do
        [ "$(query "SELECT count(*) FROM runs WHERE program = 'zekutext' AND imported = ${2:-0}")" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

start_program "$work" --folder "$folder"
if [ -z "$window" ]; then
    fail "no trainer window"
else
    keys space 1
    wait_for_runs 1 1 || fail "the older best was not imported at start"
    wait_for_runs 0 || fail "a run was kept before one had ended"
    keys a b Return
    wait_for_runs 1 || fail "the first run left no row in the history"
    keys Return a x BackSpace b Return # again, with an x where b is due
    wait_for_runs 2 || fail "the second run left no row in the history"
    imported=$(query "SELECT group_concat(name || ' ' || characters, ',') FROM runs WHERE imported = 1")
    [ "$imported" = "zeku001.zkt 450" ] || fail "the older best was imported as '$imported'"
    first=$(query "SELECT imported FROM runs ORDER BY start_utc, id LIMIT 1")
    [ "$first" = 1 ] || fail "the imported best is not the first point of the history"
    confused=$(query "SELECT group_concat(expected || typed || count) FROM run_confusions")
    [ "$confused" = "bx1" ] || fail "the confusions are '$confused', not b for x once"
    title=$(query "SELECT DISTINCT title FROM runs WHERE imported = 0")
    [ "$title" = "Two letters" ] || fail "the runs carry the title '$title'"

    before=$(windows_of "$pid" | wc -l)
    keys F12
    sleep 2
    after=$(windows_of "$pid" | wc -l)
    [ "$after" -gt "$before" ] || fail "F12 opened no progress window ($before windows, then $after)"
fi
kill -TERM "$pid"
wait_exit "$pid" 20
status=$?
[ "$status" = 0 ] || fail "the trainer's exit status $status, not 0"
grep -aq 'zeku001.zkt' "$folder/zekutext.sei" || fail "the record file holds no text 1"

# The progress window of its own, over the history.
start_program "$work" --progress --folder "$folder"
if [ -z "$window" ]; then
    fail "zekutext --progress showed no window"
else
    sleep 1
    shot=$work/progress.png
    import -window "$window" "$shot" 2>>"$work/output"
    colours=$(identify -format '%k' "$shot" 2>/dev/null)
    [ "${colours:-0}" -ge 16 ] || fail "the progress window looks blank (${colours:-no} colours)"
    # The task bar groups the window with the trainer's by its class.
    class=$(xprop -id "$window" WM_CLASS 2>>"$work/output")
    [ "$class" = 'WM_CLASS(STRING) = "zekutext", "zekutext"' ] || fail "the progress window's class: $class"
    kill -TERM "$pid"
    wait_exit "$pid" 20
fi

if [ "$failures" -ne 0 ]; then
    echo "--- output of the programs"
    cat "$work/output"
    exit 1
fi
echo "an older best and two runs kept in the history; the progress window opens by F12 and by --progress"

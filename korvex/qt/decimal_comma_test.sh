#!/usr/bin/env bash
# Korvex on a real X display in a German locale, where the C library writes "0,00" for 0.00: the
# records page of the settings dialog and the speed at the end of a lesson look exactly as under the
# same locale with C numbers, that is with a decimal point.
#   decimal_comma_test.sh PROGRAM   (the build of Korvex that clicks a button at start)
# Starts an X server of its own; ends with 77 (skipped) where Xvfb, xdotool or ImageMagick is missing. A locale
# that cannot be built fails the test.
set -uo pipefail

program=$(realpath "$1")
command -v localedef >/dev/null || { echo "SKIP: localedef is not installed"; exit 77; }
# shellcheck source-path=SCRIPTDIR source=../../testing/real_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../testing/real_display.sh"
unset KORVEX_CLICK_AT_START LANG LANGUAGE LC_ALL LC_NUMERIC

# Nothing of the learner's own is touched, whatever the program takes for its folder.
export HOME=$work/home
unset XDG_DATA_HOME

mkdir -p "$work/locales"
if ! localedef -i de_DE -f UTF-8 "$work/locales/de_DE.UTF-8" >"$work/localedef.log" 2>&1; then
    cat "$work/localedef.log"
    echo "FAIL: the locale de_DE.UTF-8 could not be built (are the locale sources of 'locales' there?)"
    exit 1
fi
export LOCPATH=$work/locales
point=$(LC_ALL=de_DE.UTF-8 locale decimal_point 2>/dev/null)
[ "$point" = "," ] || { echo "FAIL: the built locale has the decimal point '$point', not ','"; exit 1; }

# The screen's pixels are kept in a file, Xvfb_screen0, so that two runs can be compared byte by byte.
start_server 1024x768 -fbdir "$work"
export DISPLAY=$display

# Time records of the default settings (white fingers, the home row) with no speed, and with a
# fastest speed of 1.25 characters per second (the float at offset 76).
write_record() { # file fastest-speed-bytes
    {
        head -c 8 /dev/zero
        for _ in $(seq 10); do printf '\xff\xff\xff\x00'; done
        printf '\x02\x00\x00\x00'
        head -c 24 /dev/zero
        printf '%b' "$2"
        head -c $((2136 - 80)) /dev/zero
    } >"$1"
}
no_speed=$work/no-speed.bin
fast=$work/fast.bin
write_record "$no_speed" '\x00\x00\x00\x00'
write_record "$fast" '\x00\x00\xa0\x3f'

screen() { cat "$work/Xvfb_screen0"; }
# Whether the screen has stayed as it is for half a second: every window drawn.
screen_settled() { unchanged_for 500 screen; }
# Whether the screen is no longer the copy `before` and has settled.
screen_changed() { ! screen | cmp -s "$work/before" - && screen_settled; }
# Whether the lesson waits for its first key, the screen settled.
lesson_waits() { korvex_lesson_waits "${shown[0]}"; }

shows_windows() { # pid count: sets `shown`, the process's visible windows
    mapfile -t shown < <(xdotool search --onlyvisible --pid "$1" 2>/dev/null)
    [ "${#shown[@]}" -ge "$2" ]
}

# Starts the program in a fresh folder with the time record and clicks the button at start; once
# the program shows the windows and `ready` holds, copies the screen into `before`, types the keys,
# copies the screen into the file once it has changed and settled, and ends the program.
screen_after() { # screen-copy record button windows ready keys locale-settings...
    local copy=$1 record=$2 button=$3 wanted=$4 ready=$5 keys=$6 folder
    shift 6
    folder=$(mktemp -d "$work/folder.XXXX")
    cp "$record" "$folder/Korvex.bin"
    (cd "$folder" && exec env "$@" KORVEX_CLICK_AT_START="$button" "$program" --folder "$folder") >>"$work/output" 2>&1 &
    pid=$!
    children+=("$pid")
    shown=()
    wait_until 20 shows_windows "$pid" "$wanted" ||
        fail "$button $*: the program shows ${#shown[@]} windows, not $wanted"
    # The keys go to the window on top: the dialog, or the main window alone.
    if [ "${#shown[@]}" -gt 0 ]; then
        xdotool windowfocus --sync "${shown[-1]}"
        unchanged_output=
        wait_for 30 "$button $*: the windows drawn" "$ready"
    fi
    cp "$work/Xvfb_screen0" "$work/before"
    xdotool key "$keys"
    unchanged_output=
    wait_until 20 screen_changed
    cp "$work/Xvfb_screen0" "$copy"
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null
    pid=
}

# The settings dialog opens on the miss map; the records page is the one before it.
records_page() { # screen-copy record locale-settings...
    local copy=$1 record=$2
    shift 2
    screen_after "$copy" "$record" btnTool 2 screen_settled ctrl+shift+Tab "$@"
}
records_page "$work/c-numbers" "$no_speed" LANG=de_DE.UTF-8 LC_NUMERIC=C
records_page "$work/comma-numbers" "$no_speed" LC_ALL=de_DE.UTF-8
records_page "$work/other-speed" "$fast" LANG=de_DE.UTF-8 LC_NUMERIC=C
# The page compared is the one that shows the speeds.
cmp -s "$work/c-numbers" "$work/other-speed" && fail "the page shown is not the one with the speeds"
cmp -s "$work/c-numbers" "$work/comma-numbers" ||
    fail "the records page shows other numbers in a locale with a decimal comma"

# A lesson ended by Esc at its first key, after the four-second countdown: "スピードは 0.0文字/秒 です".
lesson_end() { # screen-copy locale-settings...
    local copy=$1
    shift
    screen_after "$copy" "$no_speed" btnLesson 1 lesson_waits Escape "$@"
    cmp -s "$work/before" "$copy" && fail "$*: Esc did not end the lesson"
}
lesson_end "$work/c-numbers" LANG=de_DE.UTF-8 LC_NUMERIC=C
lesson_end "$work/comma-numbers" LC_ALL=de_DE.UTF-8
cmp -s "$work/c-numbers" "$work/comma-numbers" ||
    fail "the lesson's speed is shown otherwise in a locale with a decimal comma"

if [ "$failures" -ne 0 ]; then
    echo "--- output of the program"
    cat "$work/output"
    exit 1
fi
echo "the records page and the end of a lesson show their speeds with a decimal point in a decimal-comma locale"

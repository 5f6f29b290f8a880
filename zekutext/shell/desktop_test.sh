#!/usr/bin/env bash
# zekutext on the desktop of a Japanese learner, on a real X display: the window opens in the shape
# of its screen on a small laptop screen, a locale with a decimal comma leaves every speed of the
# records as it is, and a keyboard in kana mode types the menu and the practice.
#   desktop_test.sh PROGRAM
# Starts an X server of its own; ends with 77 (skipped) where Xvfb, xdotool, setxkbmap, iconv or
# localedef is missing. A locale that cannot be built fails the test.
set -uo pipefail

program=$(realpath "$1")
# shellcheck source-path=SCRIPTDIR source=../../testing/real_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../testing/real_display.sh"
for tool in setxkbmap iconv localedef; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# Nothing of the learner's own is touched, whatever the program takes for its folder.
export HOME=$work/home
unset XDG_DATA_HOME

# The free area of a 1366 x 768 laptop screen at 150 %. -noreset: the keyboard layout set below
# must outlive the clients that come and go.
start_server 911x512 -noreset
export DISPLAY=$display

# A German locale of our own: "0,5" where C writes "0.5".
mkdir -p "$work/locales"
if ! localedef -i de_DE -f UTF-8 "$work/locales/de_DE.UTF-8" >"$work/localedef.log" 2>&1; then
    cat "$work/localedef.log"
    echo "FAIL: the locale de_DE.UTF-8 could not be built (are the locale sources of 'locales' there?)"
    exit 1
fi
comma=(env LOCPATH="$work/locales" LC_ALL=de_DE.UTF-8)
point=$("${comma[@]}" locale decimal_point 2>/dev/null)
[ "$point" = "," ] || { echo "FAIL: the built locale has the decimal point '$point', not ','"; exit 1; }

# A practice folder whose one text has the one line "T", and records of an earlier program run.
new_folder() { # name
    local folder=$work/$1 n
    mkdir -p "$folder"
    printf 'Kana\r\nT\r\n' >"$folder/zeku001.zkt"
    {
        printf '練習時間　    1時間 2分 5秒\r\n'
        printf 'zeku001.zkt        0     0.0(  0.0)            0時間 0分 0秒   0\r\n'
        printf 'zeku002.zkt      450   236.4( 47.3) 01/03/09   0時間12分 5秒  12\r\n'
        for n in 3 4 5 6; do
            printf 'zeku00%d.zkt        0     0.0(  0.0)            0時間 0分 0秒   0\r\n' "$n"
        done
    } | iconv -f UTF-8 -t CP932 >"$folder/zekutext.sei"
    echo "$folder"
}

# Starts the program in a folder, types the keys into its window and waits for its end; sets
# `status` and `window_size`.
practise() { # folder keys...
    local folder=$1 pid window
    shift
    (cd "$folder" && exec "${environment[@]}" "$program" --folder "$folder") >>"$work/output" 2>&1 &
    pid=$!
    children+=("$pid")
    window=$(first_window "$pid")
    window_size=
    if [ -n "$window" ]; then
        window_size=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
        xdotool windowfocus --sync "$window"
        wait_for 20 "the title screen" shows_colours 2 "$window"
        xdotool key --delay 100 "$@"
    fi
    wait_exit "$pid" 20
    status=$?
}

records_line() { # folder number: that line of zekutext.sei, in UTF-8 and without its line end
    iconv -f CP932 -t UTF-8 "$1/zekutext.sei" | sed -n "$2p" | tr -d '\r'
}

# Text 1 practised once, and text 2 kept as it was read.
check_records() { # folder what
    local line spd
    [ "$status" = 0 ] || fail "$2: exit status $status, not 0 (the keys did not reach the menu and the practice)"
    line=$(records_line "$1" 2)
    [[ "$line" =~ ^zeku001\.zkt\ +1\ +[0-9]+\.[0-9]\(\ *[0-9]+\.[0-9]\)\ [0-9/]{8}\ +0時間\ 0分\ 0秒\ +1$ ]] ||
        fail "$2: the practised text is recorded as '$line'"
    line=$(records_line "$1" 3)
    [ "$line" = 'zeku002.zkt      450   236.4( 47.3) 01/03/09   0時間12分 5秒  12' ] ||
        fail "$2: the record of text 2 was read and written back as '$line'"
    spd=$(iconv -f CP932 -t UTF-8 "$1/zekutext.spd" 2>/dev/null | tr -d '\r')
    [[ "$spd" =~ ^[0-9/]{8}\ [0-9:]{8}\ zeku001\.zkt\ +1字\ +[0-9]+\.[0-9]字\(\ *[0-9]+\.[0-9]ﾜｰﾄﾞ\)/分\ .*1回$ ]] ||
        fail "$2: the best log holds '$spd'"
}

# Any key on the title, 1 for the text, T, Enter at the line end, Esc to the menu, 8 to end.
environment=("${comma[@]}")
folder=$(new_folder decimal-comma)
practise "$folder" a 1 T Return Escape 8
check_records "$folder" "decimal comma"
# The 8:5 screen on a free area of 820 x 461 pixels at most.
[ "$window_size" = 730x457 ] || fail "small screen: the window opens at '$window_size', not 730x457"

# The same keys of a Japanese keyboard in kana mode: ヌ on 1, カ on T, ユ on 8.
setxkbmap -layout jp -variant kana
setxkbmap -query | grep -q '^variant: *kana$' || fail "kana keyboard: setxkbmap did not switch the layout"
environment=(env)
folder=$(new_folder kana-keyboard)
practise "$folder" kana_NU kana_NU kana_KA Return Escape kana_YU
check_records "$folder" "kana keyboard"

if [ "$failures" -ne 0 ]; then
    echo "--- output of the program"
    cat "$work/output"
    exit 1
fi
echo "the small screen, the decimal comma and the kana keyboard leave the practice as it is"

#!/usr/bin/env bash
# Takes the README's pictures of the two progress windows, progress-korvex.png and
# progress-zekutext.png in this folder, from a history typed as a learner types the sample texts.
#   docs/make_pictures.sh [BUILD_FOLDER]     (the project's build/ when not given)
# Run by hand; it takes about eight minutes. On two X servers of its own (1366 x 768, a JIS 106-key
# keymap) it starts the built Korvex and zekutext on a new practice folder each and types into them
# through XTest: Korvex's text exercises of Lesson1.txt to Lesson3.txt and form-position lessons,
# zekutext's six sample texts twice each, with the slips a learner makes (a neighbouring key, a
# missed Shift), taken back with BS where the trainer wants it. The runs get their times from the
# clock, so they all fall on today. Then it opens each program's progress window on its folder and
# takes its picture: Korvex's on the tab "キー別ミス率", zekutext's on the charts.
set -uo pipefail

docs=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$docs")
build=$(realpath "${1:-$root/build}")
korvex=$build/korvex/korvex
zekutext=$build/zekutext/zekutext
for binary in "$korvex" "$zekutext"; do
    [ -x "$binary" ] || { echo "make_pictures: no $binary; build first (cmake --build build)" >&2; exit 1; }
done
for tool in Xvfb xdotool setxkbmap import convert sqlite3 iconv md5sum; do
    command -v "$tool" >/dev/null || { echo "make_pictures: $tool is not installed" >&2; exit 1; }
done

# The X servers, their clean-up at the end and the starting of a program, as in the tests that run
# the programs on a real display.
# shellcheck source-path=SCRIPTDIR source=../testing/real_display.sh
source "$root/testing/real_display.sh"
unset XDG_DATA_HOME KORVEX_CLICK_AT_START
export HOME=$work/home XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config
mkdir -p "$HOME"

die() { echo "make_pictures: $*" >&2; exit 1; }
say() { echo "make_pictures: $*"; }

# An X server of 1366 x 768 whose keyboard is a JIS 106-key one, as the learner's; sets `display`.
# The server keeps its keymap when its last client leaves (-noreset), as between the programs here.
start_jis_server() {
    start_server 1366x768 -noreset
    local _
    for _ in $(seq 20); do
        setxkbmap -display "$display" -model jp106 -layout jp 2>/dev/null &&
            setxkbmap -display "$display" -query | grep -q '^layout: *jp$' && return 0
        sleep 0.2
    done
    die "the X server $display takes no JIS keymap"
}

# --- Typing -------------------------------------------------------------------------------------

# The keys of a JIS keyboard, row by row, without and with Shift. The Ro key (\ _) is left out of the
# slips: X gives it \ without Shift, where Korvex's picture shows _.
jis_plain=("1234567890-^\\" "qwertyuiop@[" "asdfghjkl;:]" "zxcvbnm,./")
jis_shift=('!"#$%&'"'"'()~=~|' 'QWERTYUIOP`{' 'ASDFGHJKL+*}' 'ZXCVBNM<>?')

# xdotool's names of the keys of the characters that are not letters or digits. Where X's JIS
# keymap has a character on two keys, the key is named as Korvex's picture has it: \ and | on the ¥
# key (keycode 132), < and > on , and ., not on the key left of Z that jp106 leaves in the keymap.
declare -A key_names=(
    [' ']=space ['!']=exclam ['"']=quotedbl ['#']=numbersign ['$']=dollar ['%']=percent
    ['&']=ampersand ["'"]=apostrophe ['(']=parenleft [')']=parenright ['*']=asterisk ['+']=plus
    [',']=comma ['-']=minus ['.']=period ['/']=slash [':']=colon [';']=semicolon ['<']=shift+comma
    ['=']=equal ['>']=shift+period ['?']=question ['@']=at ['[']=bracketleft ["\\"]=132
    [']']=bracketright ['^']=asciicircum ['_']=underscore ['`']=grave ['{']=braceleft ['|']=shift+132
    ['}']=braceright ['~']=asciitilde
)

key_of() { # character: sets `key`, xdotool's name of the key that types it
    key=${key_names["$1"]:-$1}
}

# A slip on the way to a character: sets `slip` to the character typed instead, or to nothing.
# About one character in forty meets a neighbour of its key in the same row (Shift as it should be);
# one shifted character in ten loses its Shift.
slip_before() { # character
    slip=
    [ "$1" = ' ' ] && return
    local row col rows level before
    for level in plain shift; do
        if [ "$level" = plain ]; then rows=("${jis_plain[@]}"); else rows=("${jis_shift[@]}"); fi
        for row in "${!rows[@]}"; do
            before=${rows[$row]%%"$1"*}
            [ "${#before}" -lt "${#rows[$row]}" ] || continue
            col=${#before}
            if [ "$level" = shift ] && [ $((RANDOM % 10)) = 0 ]; then
                slip=${jis_plain[$row]:$col:1}
                return
            fi
            [ $((RANDOM % 40)) = 0 ] || return
            if [ "$col" -gt 0 ] && { [ $((RANDOM % 2)) = 0 ] || [ "$col" -ge $((${#rows[$row]} - 1)) ]; }; then
                slip=${rows[$row]:$((col - 1)):1}
            else
                slip=${rows[$row]:$((col + 1)):1}
            fi
            return
        done
    done
}

# Types a line word by word into the focused window, each word at a pace of its own around `pace`
# milliseconds a key, with the learner's slips: Korvex counts a slip and waits for the right key,
# zekutext wants it taken back with BS.
type_line() { # trainer line
    local trainer=$1 line=$2 i c words=()
    for ((i = 0; i < ${#line}; i++)); do
        c=${line:i:1}
        slip_before "$c"
        if [ -n "$slip" ]; then
            key_of "$slip"
            words+=("$key")
            [ "$trainer" = zekutext ] && words+=(BackSpace)
        fi
        key_of "$c"
        words+=("$key")
        if [ "$c" = ' ' ] || [ "$i" = $((${#line} - 1)) ]; then
            xdotool key --delay $((pace * 3 / 4 + RANDOM % (pace / 2 + 1))) "${words[@]}"
            words=()
        fi
    done
}

line_end() { # the key a learner ends a line with: mostly the space bar, now and then Enter
    if [ $((RANDOM % 3)) = 0 ]; then echo Return; else echo space; fi
}

runs_of() { # folder program: the runs of the program in the folder's history
    [ -f "$1/history.sqlite3" ] &&
        sqlite3 -readonly "$1/history.sqlite3" "SELECT count(*) FROM runs WHERE program = '$2'" 2>/dev/null ||
        echo 0
}

wait_for_runs() { # folder program count: waits until the history holds that many runs
    local _
    for _ in $(seq 100); do
        [ "$(runs_of "$1" "$2")" -ge "$3" ] && return 0
        sleep 0.1
    done
    die "$2 kept no run $3 in the history (it holds $(runs_of "$1" "$2"))"
}

# --- Korvex -------------------------------------------------------------------------------------

# Places in the main window and the settings dialog, in window pixels, as their forms lay them out.
korvex_tool=(16 16)    # btnTool: settings and records
korvex_lesson=(44 16)  # btnLesson: the form-position lesson
korvex_exercise=(72 16) # btnExercise: the text exercise of the level
pages_settings=(20 12) # the tab 設定
pages_level=(34 60 34 84 34 108) # 初級, 中級, 上級
pages_rows=(150 60 150 84 150 108 150 132) # A列, Q列, Z列, 1列
pages_guide_on=(262 60) # ガイド 有り
pages_ok=(183 245)

click() { # window x y
    timeout 10 xdotool mousemove --window "$1" "$2" "$3" click 1
    sleep 0.3
}

# Opens the settings, clicks the given places of its first tab and closes it with OK.
korvex_settings() { # x y ...
    click "$korvex_window" "${korvex_tool[@]}"
    local dialog
    dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '各種設定' | head -n 1)
    [ -n "$dialog" ] || die "Korvex's settings dialog did not open"
    click "$dialog" "${pages_settings[@]}"
    while [ $# -ge 2 ]; do
        click "$dialog" "$1" "$2"
        shift 2
    done
    click "$dialog" "${pages_ok[@]}"
    timeout 10 xdotool windowfocus --sync "$korvex_window" 2>/dev/null
    sleep 0.3
}

# The pieces Korvex makes of a practice text, one a line: each line cut into pieces of at most 34
# characters at the last space within them, a piece's leading space dropped; the text ends after
# the line that takes it beyond 1024 characters.
korvex_pieces() { # text file
    tr -d '\r' <"$1" | awk '
        {
            len = length($0); pos = 1
            while (pos <= len) {
                if (substr($0, pos, 1) == " ") pos++
                if (len - pos + 1 > 34) {
                    n = 34
                    while (n > 0 && substr($0, pos + n, 1) != " ") n--
                    if (n == 0) n = 34
                } else n = len - pos + 1
                print substr($0, pos, n); total += n + 2; pos += n
                if (n == 0) break
            }
            if (total > 1024) exit
        }'
}

# One text exercise of the level chosen: the exercise button, the countdown, every piece typed with
# its line end; the last line end ends the run.
korvex_text_run() { # lesson file
    local pieces=() i before
    mapfile -t pieces < <(korvex_pieces "$korvex_folder/$1")
    before=$(runs_of "$korvex_folder" korvex)
    click "$korvex_window" "${korvex_exercise[@]}"
    sleep 4.8 # the countdown's two prompts
    for i in "${!pieces[@]}"; do
        [ -n "${pieces[$i]}" ] && type_line korvex "${pieces[$i]}"
        sleep 0.$((RANDOM % 3))
        if [ "$i" = $((${#pieces[@]} - 1)) ]; then xdotool key Return; else xdotool key "$(line_end)"; fi
    done
    wait_for_runs "$korvex_folder" korvex $((before + 1))
    say "Korvex: $1 typed, $(printf '%s\r\n' "${pieces[@]}" | wc -c) characters with the line ends"
}

# The keys of the form-position lessons, and where each is on the keyboard picture: its panel's
# top left corner from the keyboard's layout table, 5 pixels in, past the bevel.
lesson_chars=ASDFGHJKL\;QWERTYUIOPZXCVBNM,.1234567890
declare -A panel_at=()
while read -r cap x y; do
    panel_at[$cap]="$((x + 5)),$((y + 5))"
done < <(grep -o '{"[A-Za-z0-9]*", "[^"\\]", At([0-9]*, [0-9]*)' "$root/korvex/keyboard_layout.cpp" |
    sed 's/.*", "\(.\)", At(\([0-9]*\), \([0-9]*\))/\1 \2 \3/')
# The keyboard's top left corner in the layout table (the Esc key's).
read -r layout_left layout_top < <(grep -o 'At([0-9]*, [0-9]*)' "$root/korvex/keyboard_layout.cpp" |
    tr -d 'At(),' | awk 'NR == 1 || $1 < l { l = $1 } NR == 1 || $2 < t { t = $2 } END { print l, t }')
[ -n "$layout_top" ] || die "no keys in korvex/keyboard_layout.cpp"
probe_format=
for ((i = 0; i < ${#lesson_chars}; i++)); do
    at=${panel_at[${lesson_chars:i:1}]:-}
    [ -n "$at" ] || die "no panel of ${lesson_chars:i:1} in korvex/keyboard_layout.cpp"
    probe_format+="%[hex:u.p{$at}] "
done

# The lesson's key lit by the guide (the one white key of the picture): sets `due`, empty when none is.
lesson_due() {
    local colours i
    due=
    import -window "$korvex_window" "$work/lesson.png" 2>/dev/null || return
    read -r -a colours < <(convert "$work/lesson.png" -format "$probe_format" info: 2>/dev/null)
    for i in "${!colours[@]}"; do
        [ "${colours[$i]}" = FFFFFF ] && { due=${lesson_chars:i:1}; return; }
    done
}

# A form-position lesson of 50 keys with the guide on: each key is found lit, looked at for a moment
# and pressed; now and then a neighbour comes first. The lesson never shows a key twice running.
korvex_lesson() {
    local before n last='' c _
    before=$(runs_of "$korvex_folder" korvex)
    click "$korvex_window" "${korvex_lesson[@]}"
    sleep 4
    for ((n = 0; n < 50; n++)); do
        for _ in $(seq 100); do
            lesson_due
            [ -n "$due" ] && [ "$due" != "$last" ] && break
            sleep 0.05
        done
        if [ -z "$due" ] || [ "$due" = "$last" ]; then die "Korvex's lesson lit no key after $n keys"; fi
        sleep 0.$((1 + RANDOM % 3))
        c=${due,,}
        slip_before "$c"
        if [ -n "$slip" ]; then
            key_of "$slip"
            xdotool key "$key"
            sleep 0.2
        fi
        key_of "$c"
        xdotool key "$key"
        last=$due
    done
    wait_for_runs "$korvex_folder" korvex $((before + 1))
    say "Korvex: a form-position lesson of 50 keys"
}

# The learner of Korvex: 初級 with the home row, then 中級 with the upper row added, then 上級 with
# all the letters; the guide lights the lesson's keys.
practise_korvex() {
    RANDOM=1024
    pace=75
    korvex_settings "${pages_guide_on[@]}"
    korvex_text_run Lesson1.txt
    korvex_lesson
    pace=65
    korvex_text_run Lesson1.txt
    korvex_settings "${pages_level[2]}" "${pages_level[3]}" "${pages_rows[2]}" "${pages_rows[3]}"
    korvex_lesson
    pace=60
    korvex_text_run Lesson2.txt
    korvex_settings "${pages_level[4]}" "${pages_level[5]}" "${pages_rows[4]}" "${pages_rows[5]}"
    korvex_lesson
    pace=80
    korvex_text_run Lesson3.txt
}

# --- zekutext -----------------------------------------------------------------------------------

# Text n from the menu, typed through twice (Enter on the result starts it again), then back to the
# menu with ESC. The second run goes a little faster.
zekutext_text() { # n
    local file lines=() line run before
    file=$(printf '%s/zeku%03d.zkt' "$zekutext_folder" "$1")
    mapfile -t lines < <(iconv -f CP932 -t UTF-8 "$file" | tr -d '\r' | tail -n +2)
    xdotool key "$1"
    sleep 0.8
    for run in 1 2; do
        before=$(runs_of "$zekutext_folder" zekutext)
        for line in "${lines[@]}"; do
            type_line zekutext "$line"
            sleep 0.$((RANDOM % 4))
            xdotool key "$(line_end)"
        done
        wait_for_runs "$zekutext_folder" zekutext $((before + 1))
        sleep 1.5 # the result
        if [ "$run" = 1 ]; then xdotool key Return; else xdotool key Escape; fi
        pace=$((pace - 10))
        sleep 0.8
    done
    say "zekutext: $(basename "$file") typed twice"
}

practise_zekutext() {
    RANDOM=2026
    xdotool key space # the title screen
    sleep 1
    local n
    for n in 1 2 3 4 5 6; do
        pace=$((105 - 2 * n))
        zekutext_text "$n"
    done
}

# --- The pictures -------------------------------------------------------------------------------

pane_of() { # picture y: a digest of the picture below the row y
    convert "$1" -chop "0x$2" rgb:- | md5sum
}

# Shows the second tab of a progress window: finds its tab bar above the first row that a line
# crosses from side to side (the top of the tabs' frame), then clicks along the bar from the left
# until what the frame shows changes. The tab bar's place follows the window's fonts and contents.
show_second_tab() { # window
    local shot=$work/tabs.png width y line x before
    import -window "$1" "$shot" || die "no picture of the progress window"
    width=$(convert "$shot" -format '%w' info:)
    # The first row from the top but the window's margin that one colour, not the window's own,
    # fills to more than four fifths of the width: the top of the tabs' frame.
    line=$(convert "$shot" txt:- | awk -F'[ ,:]+' -v width="$width" '
        NR == 1 { next }
        NR == 2 { background = $0; sub(/^.*#/, "", background); sub(/ .*/, "", background) }
        {
            colour = $0; sub(/^.*#/, "", colour); sub(/ .*/, "", colour)
            if ($2 != row) { if (row >= 20 && best(counts) >= 0.85 * width) { print row; exit } delete counts; row = $2 }
            counts[colour] += colour != background
        }
        function best(c,   k, m) { m = 0; for (k in c) if (c[k] > m) m = c[k]; return m }')
    [ -n "$line" ] || die "no tab bar in the progress window"
    tabs_line=$line
    before=$(pane_of "$shot" "$line")
    for ((x = 16; x < width / 2; x += 12)); do
        click "$1" "$x" $((line - 8))
        xdotool mousemove 1365 767 # out of the way of the pictures
        sleep 0.5
        import -window "$1" "$shot"
        [ "$(pane_of "$shot" "$line")" != "$before" ] && return 0
    done
    die "no second tab in the progress window"
}

# Charts the key the learner missed most, clicked on the keyboard picture of Korvex's progress
# window: the picture's top left corner is the first pixel of the classic face (D4D0C8) below the
# tabs' frame, and its keys lie as in the layout table, the keyboard's corner 8 pixels in.
chart_most_missed_key() { # window folder
    local shot=$work/keys.png name at origin
    name=$(sqlite3 -readonly "$2/history.sqlite3" "SELECT name FROM run_keys WHERE length(name) = 1
        GROUP BY name ORDER BY sum(misses) DESC, name LIMIT 1")
    at=${panel_at[$name]:-}
    [ -n "$at" ] || die "the key missed most ('$name') is not on the keyboard picture"
    import -window "$1" "$shot" || die "no picture of the progress window"
    origin=$(convert "$shot" txt:- | awk -F'[ ,:]+' -v below="$tabs_line" '
        $2 > below + 2 && /#D4D0C8/ { print $1, $2; exit }')
    [ -n "$origin" ] || die "no keyboard picture in the progress window"
    read -r x y <<<"$origin"
    click "$1" $((x + ${at%,*} - 5 - layout_left + 8 + 12)) $((y + ${at#*,} - 5 - layout_top + 8 + 14))
    xdotool mousemove 1365 767
    say "Korvex's progress window charts the key $name, missed most"
}

# Opens a program's progress window on its folder at the size the software centres are told of,
# lets it draw and takes its picture.
take_picture() { # program folder picture [per-key]
    program=$1
    start_program "$work" --progress --folder "$2"
    [ -n "$window" ] || die "$(basename "$1") --progress showed no window"
    xdotool windowsize "$window" 1000 680
    xdotool mousemove 1365 767 # no tip of a chart in the picture
    sleep 1.5
    if [ "${4:-}" = per-key ]; then
        show_second_tab "$window"
        sleep 1
        chart_most_missed_key "$window" "$2"
        sleep 1
    fi
    import -window "$window" "$3" || die "no picture of $(basename "$1")'s progress window"
    kill -TERM "$pid"
    wait_exit "$pid" 20
    say "$(basename "$3"): $(convert "$3" -format '%w x %h' info:)"
}

# --- The learner's day --------------------------------------------------------------------------

korvex_folder=$work/korvex
zekutext_folder=$work/zekutext

start_jis_server
korvex_display=$display
start_jis_server
zekutext_display=$display

export DISPLAY=$korvex_display
program=$korvex
start_program "$work" --folder "$korvex_folder"
korvex_pid=$pid korvex_window=$window
[ -n "$korvex_window" ] || die "Korvex showed no window"
DISPLAY=$zekutext_display
program=$zekutext
start_program "$work" --folder "$zekutext_folder"
zekutext_pid=$pid
[ -n "$window" ] || die "zekutext showed no window"

# The two learners type at the same time, each on a server of its own.
started=$(date +%s)
DISPLAY=$korvex_display practise_korvex &
korvex_job=$!
DISPLAY=$zekutext_display practise_zekutext &
zekutext_job=$!
children+=("$korvex_job" "$zekutext_job")
wait "$korvex_job" || die "Korvex's practice failed"
wait "$zekutext_job" || die "zekutext's practice failed"
say "typed in $(($(date +%s) - started)) s"

for program_pid in "$korvex_pid" "$zekutext_pid"; do
    kill -TERM "$program_pid"
    wait_exit "$program_pid" 20 || die "a trainer did not end ($?)"
done

DISPLAY=$korvex_display take_picture "$korvex" "$korvex_folder" "$docs/progress-korvex.png" per-key
DISPLAY=$zekutext_display take_picture "$zekutext" "$zekutext_folder" "$docs/progress-zekutext.png"

# Shared by the tests that run a built program on an X server of their own; sourced, not run.
# Sets `work` (a temporary folder, removed at the end), `children` (ended at the end), `failures`
# and XDG_RUNTIME_DIR (a folder in `work`); skips the test (exit 77) where Xvfb, xdotool or
# ImageMagick (which photographs the windows waited for) is missing.

for tool in Xvfb xdotool import identify; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

# shellcheck source=processes.sh
source "$(dirname "${BASH_SOURCE[0]}")/processes.sh"

work=$(mktemp -d)
children=()
x_servers=() # "pid display-number" of each X server started here

# The servers' sockets and the programs' runtime files stay in the test's own folder, not in the
# desktop's runtime folder. Only an X server's lock and socket must be in /tmp.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Whether a server listens on the socket.
listened_on() { # socket
    awk -v path="$1" '$NF == path { found = 1 } END { exit !found }' /proc/net/unix
}

# Whether the X server of the pid and number left its lock or its socket in /tmp. Xvfb started with
# -displayfd takes no lock; a server that does writes its pid in it. A socket that a server of
# another test has made since is listened on.
x_server_left_files() { # pid number
    local lock=/tmp/.X$2-lock socket=/tmp/.X11-unix/X$2
    if [ -e "$lock" ] && [ "$(tr -d ' \n' <"$lock" 2>/dev/null)" = "$1" ]; then
        echo "$lock"
        return 0
    fi
    # A server of another test may be just binding it.
    ! wait_until 1 socket_gone_or_listened_on "$socket" && echo "$socket"
}
socket_gone_or_listened_on() { [ ! -S "$1" ] || listened_on "$1"; }

# The programs and servers are asked to end (SIGTERM), so that an X server removes its lock and its
# socket; whatever is still running after 10 seconds is killed. A lock or socket left behind by one
# of this test's X servers fails the test.
cleanup() {
    local status=$? pid entry left
    for pid in "${children[@]}"; do kill -TERM "$pid" 2>/dev/null; done
    wait_until 10 none_running "${children[@]}"
    for pid in "${children[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    wait 2>/dev/null
    for entry in "${x_servers[@]}"; do
        # shellcheck disable=SC2086 # pid and number
        if left=$(x_server_left_files $entry); then
            echo "FAIL: the X server :${entry#* } left $left behind"
            case $status in 0 | 77) status=1 ;; esac
        fi
    done
    if [ "$status" != 0 ] && [ "$status" != 77 ]; then
        for left in "$work"/display.*.log; do
            [ -s "$left" ] && { echo "--- what the X server said"; cat "$left"; }
        done
    fi
    rm -rf "$work"
    exit "$status"
}
none_running() { # pids...
    local pid
    for pid in "$@"; do
        if running "$pid"; then return 1; fi
    done
}
trap cleanup EXIT

suppress_system_leaks "$work"

# Starts an X server on a free display, 1280 x 1024 unless a size is given, with any further Xvfb
# options; sets `display` and `server`.
start_server() { # [WIDTHxHEIGHT [options...]]
    local number_file=$work/display.$RANDOM size=${1:-1280x1024}
    shift $(($# > 0 ? 1 : 0))
    Xvfb -displayfd 3 -nolisten tcp "$@" -screen 0 "${size}x24" 3>"$number_file" 2>"$number_file.log" &
    server=$!
    children+=("$server")
    wait_until 20 written_or_ended "$number_file" "$server"
    [ -s "$number_file" ] || { echo "FAIL: Xvfb did not start within 20 s"; cat "$number_file.log"; exit 1; }
    local number
    number=$(head -n 1 "$number_file")
    x_servers+=("$server $number")
    # A test whose server went away says so, with the server's own words, instead of failing later
    # with programs that find no display.
    if ! wait_until 20 answers ":$number"; then
        echo "FAIL: the X server :$number does not answer$(running "$server" || echo ", it has ended")"
        cat "$number_file.log"
        exit 1
    fi
    # shellcheck disable=SC2034 # read by the test that sources this
    display=:$number
}

written_or_ended() { [ -s "$1" ] || ! running "$2"; } # file pid
answers() { DISPLAY=$1 timeout 10 xdotool getdisplaygeometry >/dev/null 2>&1; } # display

# The first visible window of a process, waited for at most the given seconds (20 when not given);
# nothing when none came.
first_window() { # pid [seconds]
    timeout "${2:-20}" xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -n 1
}

# Starts $program in the folder `from` with the arguments, focuses its first visible window and waits
# until the program has drawn it; sets `pid` and `window` (empty when no window came).
start_program() { # from arguments...
    local from=$1
    shift
    (cd "$from" && exec "$program" "$@") >>"$work/output" 2>&1 &
    pid=$!
    children+=("$pid")
    window=$(first_window "$pid")
    if [ -n "$window" ]; then
        timeout 10 xdotool windowfocus --sync "$window" 2>/dev/null
        wait_for 20 "a picture in the window of $(basename "$program")" shows_colours 2 "$window"
    fi
}

# The keys go out at the pace of a learner; the program takes them in order however late it reads
# them, so the pause waits for nothing.
keys() { # keys...: typed into the focused window, one screen change at a time
    local key
    for key in "$@"; do
        timeout 10 xdotool key --clearmodifiers "$key"
        sleep 0.3
    done
}

windows_of() { # pid: its visible windows, one a line
    xdotool search --onlyvisible --pid "$1" 2>/dev/null
}

more_windows_than() { # pid count: whether the process shows more visible windows than that
    [ "$(windows_of "$1" | wc -l)" -gt "$2" ]
}

# Korvex's memo (the text of a run), display panel (its prompts) and clock, inside their bevels, in
# the main window's own coordinates.
readonly korvex_memo=349x21+10+66 korvex_display=285x17+10+34 korvex_clock=41x17+314+34

# Whether Korvex's text run has run for a second: only such a run is recorded. The countdown
# empties the clock, the run's first second shows in it. Waits for the clock to be empty first, so
# that the time of an earlier run is not taken for it.
korvex_run_ticking() { # window
    if [ "${korvex_countdown_seen:-}" != "$1" ]; then
        shows_one_colour "$1" "$korvex_clock" || return 1
        korvex_countdown_seen=$1
    fi
    shows_colours 2 "$1" "$korvex_clock" || return 1
    korvex_countdown_seen=
}

# Whether Korvex's countdown runs: a prompt in the display panel, the memo empty.
korvex_counting_down() { # window
    shows_colours 2 "$1" "$korvex_display" && shows_one_colour "$1" "$korvex_memo"
}

# Whether Korvex's form-position lesson waits for its first key: the countdown's two prompts change
# every two seconds, the lesson's key stays in the display panel until it is pressed.
korvex_lesson_waits() { # window
    unchanged_for 3000 window_picture "$1" "$korvex_display" && shows_colours 2 "$1" "$korvex_display"
}
wait_for_korvex_lesson() { # window what
    unchanged_output=
    wait_for 30 "$2: the lesson's first key after the countdown" korvex_lesson_waits "$1"
}

# Waits until the text run that a click has started in Korvex's window is past its countdown and
# its first second.
wait_for_korvex_run() { # window what
    korvex_countdown_seen=
    wait_for 30 "$2: the first second of the text run after its countdown" korvex_run_ticking "$1"
}

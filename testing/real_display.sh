# Shared by the tests that run a built program on an X server of their own; sourced, not run.
# Sets `work` (a temporary folder, removed at the end), `children` (ended at the end), `failures`
# and XDG_RUNTIME_DIR (a folder in `work`); skips the test (exit 77) where Xvfb or xdotool is missing.

for tool in Xvfb xdotool; do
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
    [ -S "$socket" ] && ! listened_on "$socket" || return 1
    sleep 0.2 # a server of another test may be just binding it
    [ -S "$socket" ] && ! listened_on "$socket" && echo "$socket"
}

# The programs and servers are asked to end (SIGTERM), so that an X server removes its lock and its
# socket; whatever is still running after 10 seconds is killed. A lock or socket left behind by one
# of this test's X servers fails the test.
cleanup() {
    local status=$? pid tenths=100 entry left
    for pid in "${children[@]}"; do kill -TERM "$pid" 2>/dev/null; done
    for pid in "${children[@]}"; do
        while running "$pid" && [ "$tenths" -gt 0 ]; do
            sleep 0.1
            tenths=$((tenths - 1))
        done
    done
    for pid in "${children[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    wait 2>/dev/null
    for entry in "${x_servers[@]}"; do
        # shellcheck disable=SC2086 # pid and number
        if left=$(x_server_left_files $entry); then
            echo "FAIL: the X server :${entry#* } left $left behind"
            case $status in 0 | 77) status=1 ;; esac
        fi
    done
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

suppress_system_leaks "$work"

# Starts an X server on a free display, 1280 x 1024 unless a size is given, with any further Xvfb
# options; sets `display` and `server`.
start_server() { # [WIDTHxHEIGHT [options...]]
    local number_file=$work/display.$RANDOM tenths=100 size=${1:-1280x1024}
    shift $(($# > 0 ? 1 : 0))
    Xvfb -displayfd 3 -nolisten tcp "$@" -screen 0 "${size}x24" 3>"$number_file" 2>/dev/null &
    server=$!
    children+=("$server")
    while [ ! -s "$number_file" ] && [ "$tenths" -gt 0 ] && running "$server"; do
        sleep 0.1
        tenths=$((tenths - 1))
    done
    [ -s "$number_file" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
    local number
    number=$(head -n 1 "$number_file")
    x_servers+=("$server $number")
    # shellcheck disable=SC2034 # read by the test that sources this
    display=:$number
}

# Starts $program in the folder `from` with the arguments and focuses its first visible window;
# sets `pid` and `window` (empty when no window came).
start_program() { # from arguments...
    local from=$1
    shift
    (cd "$from" && exec "$program" "$@") >>"$work/output" 2>&1 &
    pid=$!
    children+=("$pid")
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
    if [ -n "$window" ]; then
        timeout 10 xdotool windowfocus --sync "$window" 2>/dev/null
        sleep 0.5
    fi
}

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

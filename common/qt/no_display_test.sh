#!/usr/bin/env bash
# Both trainers and their progress windows without a display they can reach: one line on stderr,
# exit status 1, no abort, nothing made in the practice folder; --help and --version still answer.
#   no_display_test.sh KORVEX ZEKUTEXT
set -uo pipefail

programs=("$(realpath "$1")" "$(realpath "$2")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=../../testing/processes.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../testing/processes.sh"

# A display number no X server of this machine has taken, by its socket, its lock or its abstract
# socket, away from the numbers that servers started at the same time take first (xvfb-run's 99 up).
x_display_taken() { # number
    [ -e "/tmp/.X11-unix/X$1" ] || [ -e "/tmp/.X$1-lock" ] || grep -aq "@/tmp/.X11-unix/X$1\$" /proc/net/unix
}
number=$((1000 + $$ % 20000))
while x_display_taken "$number"; do number=$((number + 1)); done
mkdir -m 700 "$work/runtime"

# Each case is the environment the program starts in, apart from the display variables it unsets.
cases=(
    "no display variable|"
    "DISPLAY of no X server|DISPLAY=:$number"
    "xcb asked for, no DISPLAY|QT_QPA_PLATFORM=xcb"
    "wayland asked for, no compositor|QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-none"
    "Wayland desktop, neither answers|XDG_SESSION_TYPE=wayland DISPLAY=:$number"
)
for program in "${programs[@]}"; do
    name=$(basename "$program")
    for arguments in "" "--progress"; do
        for case in "${cases[@]}"; do
            what="$name${arguments:+ $arguments}, ${case%%|*}"
            folder=$work/folder
            rm -rf "$folder"
            read -ra settings <<<"${case#*|}"
            env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
                XDG_RUNTIME_DIR="$work/runtime" "${settings[@]}" \
                "$program" $arguments --folder "$folder" >"$work/stdout" 2>"$work/stderr" </dev/null
            status=$?
            [ "$status" = 1 ] || fail "$what: exit status $status, not 1"
            lines=$(wc -l <"$work/stderr")
            [ "$lines" = 1 ] || fail "$what: $lines lines on stderr: $(cat "$work/stderr")"
            grep -q "^$name: .*DISPLAY" "$work/stderr" || fail "$what: stderr does not say so: $(cat "$work/stderr")"
            [ ! -e "$folder" ] || fail "$what: the practice folder was made"
        done
    done
    for option in --help --version; do
        env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$option" >"$work/stdout" 2>&1
        status=$?
        [ "$status" = 0 ] && [ -s "$work/stdout" ] || fail "$name $option without a display: status $status"
    done
done

[ "$failures" -eq 0 ] || exit 1
echo "without a display both programs say so in one line and end with status 1"

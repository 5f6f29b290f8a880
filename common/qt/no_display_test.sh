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

# A display number no X server of this machine has taken.
number=99
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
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

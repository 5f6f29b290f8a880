#!/usr/bin/env bash
# The trainer's windows on a Wayland compositor that leaves the frame to the program, as GNOME's
# does: Qt draws no frame of its own around them (its frame has buttons that would do nothing), the
# trainer's caption stands in.
#   wayland_frame_test.sh QT_LAYER_TEST
# Starts a headless weston of its own; ends with 77 (skipped) where weston or Qt's Wayland plugin
# is missing.
set -uo pipefail

test_binary=$(realpath "$1")
command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit 77; }
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null)
[ -n "$plugins" ] && [ -e "$plugins/platforms/libqwayland-generic.so" ] ||
    { echo "SKIP: Qt's Wayland plugin is not installed"; exit 77; }

# shellcheck source-path=SCRIPTDIR source=../../testing/processes.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../testing/processes.sh"

runtime=$(mktemp -d)
chmod 700 "$runtime"
compositor=
cleanup() {
    [ -n "$compositor" ] && kill "$compositor" 2>/dev/null && wait "$compositor" 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=korvex-frame-test
weston --backend=headless-backend.so --use-pixman --socket="$WAYLAND_DISPLAY" --idle-time=0 \
    >"$runtime/weston.log" 2>&1 &
compositor=$!
wait_until 20 socket_or_ended "$runtime/$WAYLAND_DISPLAY" "$compositor"
[ -S "$runtime/$WAYLAND_DISPLAY" ] || { echo "FAIL: weston did not start within 20 s"; cat "$runtime/weston.log"; exit 1; }

# Under LeakSanitizer the Wayland client library's own allocations at exit count as leaks; ours are
# checked by the same tests on the offscreen platform.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" QT_QPA_PLATFORM=wayland "$test_binary" --gtest_filter='*Wayland*' 2>&1 |
    grep -v XDG_RUNTIME_DIR
exit "${PIPESTATUS[0]}"

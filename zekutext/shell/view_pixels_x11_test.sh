#!/usr/bin/env bash
# The view's pixel tests on an X server of its own, where a scroll of the practice area is a copy
# on the server: the window must show what a redraw draws, at 100 % and at 150 %, also where another
# window covers part of it, and the server copies only while nothing covers the window.
#   view_pixels_x11_test.sh SHELL_TEST_PROGRAM
# Ends with 77 (skipped) where Xvfb is missing.
set -uo pipefail

program=$(realpath "$1")
# shellcheck source-path=SCRIPTDIR source=../../testing/real_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../testing/real_display.sh"

start_server 2560x1600 # room for the largest window at 150 %
for scale in 1 1.5; do
    DISPLAY=$display QT_SCALE_FACTOR=$scale "$program" --gtest_filter='WindowSizes/ZekutextViewPixelsTest.*:X11ScrollerTest.*' \
        >"$work/output" 2>&1 || fail "at scale $scale: $(grep -E -A4 'Failure' "$work/output" | head -n 20)"
done
[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))

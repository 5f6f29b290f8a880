#!/usr/bin/env bash
# The file dialogs' tests on an X server of its own on a GNOME desktop in English, where Qt would
# show GTK's own chooser in the system's language: each dialog must be Qt's, in Japanese.
#   file_dialog_x11_test.sh TEST_PROGRAM...
# Ends with 77 (skipped) where Xvfb is missing.
set -uo pipefail

# shellcheck source-path=SCRIPTDIR source=../../testing/real_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../testing/real_display.sh"

start_server
for program in "$@"; do
    DISPLAY=$display LANG=en_US.UTF-8 LC_ALL= LANGUAGE= XDG_CURRENT_DESKTOP=GNOME \
        "$program" --gtest_filter='*FileDialog*' >"$work/output" 2>&1 ||
        fail "$(basename "$program"): $(grep -E -A6 'Failure|ERROR|SUMMARY' "$work/output" | head -n 30)"
done
[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))

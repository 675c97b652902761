#!/usr/bin/env bash
# Runs a program on an Xvfb of its own (support/x_display.sh), with xdotool there for its key
# presses; the program's exit status is this script's.
#   on_own_display.sh PROGRAM [ARGUMENTS…]
# Exit status 77 (a skip for ctest) only where Xvfb or xdotool is missing.
set -uo pipefail
for tool in Xvfb xdotool; do
    command -v "$tool" > /dev/null || { echo "SKIPPED: no $tool here (scripts/packages-test.txt lists its package)"; exit 77; }
done
work=$(mktemp -d)
source "$(dirname "$0")/x_display.sh"
finish() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2> /dev/null && wait "$xvfb_pid" 2> /dev/null
    rm -rf "$work"
}
trap finish EXIT
start_xvfb "$work/xvfb.log" -screen 0 1280x1024x24 || exit 1
# A display of its own has no session bus; with none named, libdbus would try to start one (and
# its attempt leaks, which LeakSanitizer reports) or reach the desktop's of whoever runs the test.
DBUS_SESSION_BUS_ADDRESS=disabled: "$@"

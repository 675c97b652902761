#!/usr/bin/env bash
# The bus monitor as a window manager lets it open: saa1057-panel --simulate under openbox on
# an Xvfb screen of the given size and Qt scale. Where the screen has room, the monitor's frame
# is beside the panel's, 16 pixels to its right at its top; where it has none, the monitor is in
# the screen's bottom right corner, which covers the least of a centred panel, under the panel.
# The panel keeps the keyboard.
#   monitor_under_window_manager.sh PANEL WIDTHxHEIGHT SCALE beside|corner
set -euo pipefail
panel=$1 screen=$2 scale=$3 expected=$4
width=${screen%x*} height=${screen#*x}
for tool in Xvfb openbox xprop xwininfo; do
    command -v "$tool" >/dev/null || { echo "FAILED: no $tool here (scripts/packages-test.txt lists its package)"; exit 1; }
done
work=$(mktemp -d)
pids=()
finish() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap finish EXIT

# Waits up to 60 s for a command to succeed: a start takes a second, or several on a busy machine.
await() {
    for _ in $(seq 600); do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    echo "FAILED: waited 60 s for: $*"
    exit 1
}

source "$(dirname "$0")/../support/x_display.sh"
start_xvfb "$work/xvfb.log" -screen 0 "${screen}x24" >"$work/xvfb.said" || { echo "FAILED: $(<"$work/xvfb.said")"; exit 1; }
pids+=("$xvfb_pid")
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wm_ready() { [[ $(xprop -root -notype _NET_SUPPORTING_WM_CHECK) == *"window id"* ]]; }
await wm_ready

env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" "$panel" --simulate \
    >"$work/panel.log" 2>&1 &
pids+=($!)

# The client window of the given title, once it is mapped.
window_of() {
    local tree
    tree=$(xwininfo -root -tree)
    awk -v title="\"$1" 'index($0, title) { print $1 }' <<<"$tree"
}
both_shown() {
    local id
    for title in "SAA1057 Radio tuning PLL (FM)" "SAA1057 bus monitor"; do
        id=$(window_of "$title")
        [[ -n $id && $(xwininfo -id "$id") == *"Map State: IsViewable"* ]] || return 1
    done
}
await both_shown

# A window's frame as "LEFT TOP RIGHT BOTTOM" on the screen.
frame_of() {
    local id info extents
    id=$(window_of "$1")
    info=$(xwininfo -id "$id")
    extents=$(xprop -id "$id" -notype _NET_FRAME_EXTENTS)
    awk -v extents="${extents#*= }" '
        /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 }
        END { split(extents, e, ", "); print x - e[1], y - e[3], x + w + e[2], y + h + e[4] }' <<<"$info"
}
# Any move the manager makes after mapping is over once both frames hold still for 0.5 s.
frames_now() { echo "$(frame_of "SAA1057 Radio tuning PLL (FM)") $(frame_of "SAA1057 bus monitor")"; }
frames=
frames_still() {
    local before=$frames
    sleep 0.5
    frames=$(frames_now)
    [[ $frames == "$before" ]]
}
await frames_still
read -r pl pt pr pb ml mt mr mb <<<"$frames"
echo "screen ${width}x${height} at scale $scale: panel $pl,$pt-$pr,$pb, monitor $ml,$mt-$mr,$mb"

failed=0
fail() { echo "FAILED: $*"; failed=1; }
((ml >= 0 && mt >= 0 && mr <= width && mb <= height)) || fail "the monitor runs off the screen"
active=$(xprop -root -notype _NET_ACTIVE_WINDOW)
[[ ${active#*# } == "$(window_of "SAA1057 Radio tuning PLL (FM)")" ]] || fail "the keyboard went from the panel"
case $expected in
    beside)
        ((ml == pr + 16 && mt == pt)) || fail "the monitor is not 16 pixels right of the panel at its top"
        ;;
    corner)
        # A scale of 2 may round the frame by a pixel.
        ((width - mr <= 2 && height - mb <= 2)) || fail "the monitor is not in the bottom right corner"
        # Bottom first.
        stacking=$(xprop -root -notype _NET_CLIENT_LIST_STACKING)
        IFS=', ' read -r -a order <<<"${stacking#*# }"
        panel_id=$(window_of "SAA1057 Radio tuning PLL (FM)")
        monitor_id=$(window_of "SAA1057 bus monitor")
        for i in "${!order[@]}"; do
            [[ ${order[i]} == "$panel_id" ]] && panel_at=$i
            [[ ${order[i]} == "$monitor_id" ]] && monitor_at=$i
        done
        ((${panel_at:--1} > ${monitor_at:--1})) || fail "the monitor is over the panel (stacking: ${order[*]})"
        ;;
esac
exit $failed

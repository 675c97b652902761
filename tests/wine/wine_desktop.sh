# Sourced by the Wine tests of the window: an X server of their own, a fresh Wine prefix set up as
# a Windows desktop would be for a test, and real X input through xdotool.
#   start_display        an Xvfb on a free display, exported as DISPLAY
#   make_prefix DIR      a fresh prefix in DIR, exported as WINEPREFIX
#   stop_desktop         ends the programs of the prefix and the X server
#   end_panel            closes the window started as $panel_pid with Alt+F4, its exit status in status
#                        (a miss, through the caller's miss, when it is still open 10 s later)
#   read_controls, field ID KEY, focused, centre_of ID   the window as panel_probe.exe ($probe_exe)
#                        reads it from outside
# Needs: wine (as $wine), Xvfb, xdotool, Debian's fonts-wine.

# The display: the first free one of the tests' range (tests/support/x_display.sh), its log in
# $work.
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_display.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/wine_prefix.sh"
start_display() { start_xvfb "$work/xvfb.log" -screen 0 1024x768x24; }

# Managed=N: with no window manager, Wine's managed windows stall 2 s on every hide. LogPixels=96:
# the geometry is checked at 96 DPI whatever the server says. MS Sans Serif and the other
# Windows fonts the window names come from fonts-wine, which a fresh prefix does not have.
make_prefix() {
    fresh_prefix "$1" || return 1
    "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f > /dev/null 2>&1
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f > /dev/null 2>&1
    "$wine" reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
        /v LogPixels /t REG_DWORD /d 96 /f > /dev/null 2>&1
    "$wineserver" -w
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
}

stop_desktop() {
    [[ -n ${WINEPREFIX:-} ]] && "$wineserver" -k 2> /dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2> /dev/null && wait "$xvfb_pid" 2> /dev/null
    xvfb_pid=
}

# The window started in the background as $panel_pid, closed as an operator does (Alt+F4); sets
# status to its exit status.
end_panel() {
    xdotool key --clearmodifiers alt+F4 2> /dev/null
    local waited=0
    while kill -0 "$panel_pid" 2> /dev/null && ((waited++ < 100)); do sleep 0.1; done
    # A window that stays open is a miss, never a wait until ctest's timeout.
    if kill -0 "$panel_pid" 2> /dev/null; then
        miss "the window is still open 10 s after Alt+F4"
        kill "$panel_pid"
    fi
    wait "$panel_pid"
    status=$?
}

# X input, as an operator's mouse and keyboard give it.
click_at() { xdotool mousemove "$1" "$2" click 1; }
press_keys() { xdotool key --delay 30 "$@"; }
drag() {  # FROM-X FROM-Y TO-X TO-Y: press, move in steps, release
    xdotool mousemove "$1" "$2" mousedown 1
    local step
    for step in 1 2 3 4; do
        xdotool mousemove $(($1 + ($3 - $1) * step / 4)) $(($2 + ($4 - $2) * step / 4))
        sleep 0.05
    done
    xdotool mouseup 1
}
wheel() {  # X Y up|down COUNT: the wheel goes to the window under the pointer
    local button=4
    [[ $3 == down ]] && button=5
    xdotool mousemove "$1" "$2" click --repeat "$4" --delay 30 "$button"
}

# The window read from outside by panel_probe.exe, one line a control.
probe() { "$wine" "$probe_exe" "$@" 2> /dev/null | tr -d '\r'; }
controls=
read_controls() { controls=$(probe controls); }
field() {  # ID KEY: one field of a control as last read
    local line
    line=$(grep -E "^id=$1 " <<< "$controls")
    if [[ $2 == text ]]; then sed -E 's/.* text="(.*)"$/\1/' <<< "$line"; else sed -E "s/.* $2=([^ ]*).*/\\1/" <<< "$line"; fi
}
# Each control's place on the client area as last read, "ID X Y W H" in id order (the window
# itself, id 0, left out).
geometry() {
    sed -nE 's/^id=([0-9]+) class=[A-Za-z]+ x=([0-9]+) y=([0-9]+) w=([0-9]+) h=([0-9]+) .*/\1 \2 \3 \4 \5/p' <<< "$controls" |
        grep -v '^0 ' | sort -n
}
focused() { grep -E ' focus=1 ' <<< "$controls" | sed -E 's/^id=([0-9]+) .*/\1/'; }
centre_of() {  # ID: the control's centre on the screen
    local at
    at=$(field "$1" screen)
    echo $((${at%,*} + $(field "$1" w) / 2)) $((${at#*,} + $(field "$1" h) / 2))
}

# Controls by id: 100 + the control's place in the window's description.
hscDiv=108 scvDel=103 txtFM=106 txtA=110 txtDiv=111 txtB=124 Label6=105
cmdREFH=112 lblREFH=113 lstCurrent=114 cmdSLA=116 lblSLA=117 lstPhase=118 cmdBRM=120 lblBRM=121
lstTest=122 cmdSend=125

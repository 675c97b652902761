#!/usr/bin/env bash
# The Windows window under Wine with real X input: saa1057-panel.exe cross-built with mingw-w64,
# a stand-in port-I/O library that logs each Out32 call, xdotool's clicks and keys on an Xvfb of
# its own, and a second program in the same prefix that reads every control from outside. After
# each step the controls' states and the logged writes are compared with literal values.
#   run_panel_checks.sh SOURCE-DIR WORK-DIR HOST-SENDER EXPECTED-GEOMETRY
# (EXPECTED-GEOMETRY prints where the description puts each control at 96 DPI.)
# Exit status 77 (a skip for ctest) only where Wine, Xvfb, xdotool or the cross compiler is missing.
set -uo pipefail
source_dir=$1
work=$2
host_sender=$3
expected_geometry=$4
here=$(cd "$(dirname "$0")" && pwd)

skip() { echo "SKIPPED: $*"; exit 77; }
compiler=x86_64-w64-mingw32-g++-posix
command -v "$compiler" > /dev/null || skip "the mingw-w64 cross compiler ($compiler) is not installed"
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
[[ -x "$wine" ]] || skip "wine64 is not installed"
for tool in Xvfb xdotool; do command -v "$tool" > /dev/null || skip "$tool is not installed"; done
[[ -d /usr/share/wine/fonts ]] || skip "fonts-wine is not installed"
source "$here/wine_desktop.sh"

set -e
mkdir -p "$work"
cmake -S "$source_dir" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release > "$work/configure.log"
cmake --build "$work/build" --target saa1057-panel winpanel_script_runner winpanel_text_fit > "$work/build.log" || { cat "$work/build.log"; exit 1; }
exe="$work/build/winpanel/saa1057-panel.exe"
cases="$work/panel-cases"
rm -rf "$cases" && mkdir -p "$cases"/{app,bare,closed}
"$compiler" -std=c++20 -O2 -static -o "$cases/panel_probe.exe" "$here/panel_probe.cpp" -lgdiplus -lgdi32
"$compiler" -shared -static -O2 -DDRIVER_OPEN=1 -o "$cases/app/inpoutx64.dll" "$here/stand_in_out32.cpp"
"$compiler" -shared -static -O2 -DDRIVER_OPEN=0 -o "$cases/closed/inpoutx64.dll" "$here/stand_in_out32.cpp"
for folder in app bare closed; do cp "$exe" "$cases/$folder/"; done
set +e

export WINEDEBUG=${SAA1057_WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
trap stop_desktop EXIT
start_display || exit 1
make_prefix "$work/panel-prefix"
log="$cases/out32.log"
closed="$cases/driver-closed"
export SAA1057_OUT32_LOG="Z:$log" SAA1057_OUT32_CLOSED="Z:$closed"

failures=0
pass() { echo "ok   $*"; }
miss() { echo "FAIL $*"; failures=$((failures + 1)); }
expect() {  # WHAT ACTUAL EXPECTED
    if [[ "$2" == "$3" ]]; then pass "$1"; else miss "$1: got"$'\n'"$2"$'\n'"where"$'\n'"$3"; fi
}

probe_exe="$cases/panel_probe.exe"


# The writes logged since the last call, and those a frame of WORD makes (the sender's trace, in
# the library's order: its Out32 calls).
# (The count is kept in a file, since each call runs in a command substitution's subshell.)
seen_file="$cases/seen"
echo 0 > "$seen_file"
new_writes() {
    local all seen
    all=$(tr -d '\r' < "$log" 2> /dev/null | sed '/^$/d')
    seen=$(cat "$seen_file")
    [[ -n $all ]] && tail -n +$((seen + 1)) <<< "$all"
    if [[ -n $all ]]; then wc -l <<< "$all" > "$seen_file"; else echo 0 > "$seen_file"; fi
}
frame_of_ratio() { "$host_sender" --trace --ratio "$1"; }
frame_of_word_b() { "$host_sender" --trace --word-b "$1"; }

settle() { sleep 0.3; }

start_panel() {  # FOLDER ARGUMENTS...: the panel in the background; sets panel_pid
    (cd "$1" && exec "$wine" ./saa1057-panel.exe "${@:2}" > "$cases/panel.out" 2> "$cases/panel.err") &
    panel_pid=$!
}

# --- One operator session through this face: the same writes and texts, byte for byte, as the
# Qt face prints for it (tests/window/sessions/session.expected).
sessions="$source_dir/tests/window/sessions"
printed=$("$wine" "$work/build/winpanel/winpanel_script_runner.exe" "Z:$sessions/session.txt" 2> "$cases/runner.err" | tr -d '\r')
if [[ "$printed" == "$(cat "$sessions/session.expected")" ]]; then
    pass "the operator session prints session.expected ($(wc -l <<< "$printed") lines)"
else
    miss "the operator session differs from session.expected:"$'\n'"$(diff <(echo "$printed") "$sessions/session.expected")"
fi

# --- Start-up: the load frame for 108 MHz, then the idle levels.
rm -f "$log"
start_panel "$cases/app"
probe wait 120000 > /dev/null || miss "start-up: the window was not shown"
settle
read_controls
expect "start-up: the window's caption and client area at 96 DPI" "$(head -n1 <<< "$controls")" \
    'main caption="SAA1057 Radio tuning PLL (FM)" client=339x363 visible=1'
expect "start-up: the texts" "$(for id in $txtFM $txtDiv $txtA $txtB $lblREFH $lblSLA $lblBRM $Label6; do field $id text; done)" \
"108
10800
0010101000110000
1100000100000000
1 Khz Reference frequency
Load mode - asynchronous
Current always on
LPT1 through inpoutx64.dll"
expect "start-up: the bars and lists" \
    "$(field $hscDiv pos) $(field $scvDel pos) $(field $lstCurrent selected) $(field $lstPhase selected) $(field $lstTest selected)" \
    "10800 100 -1 -1 -1"
expect "start-up: the focus on txtB" "$(focused)" "$txtB"
# The mouse resting on a toggle: what it does, in a tooltip no wider than the window.
xdotool mousemove $(centre_of $cmdSLA)
sleep 1.5
expect "the mouse on SLA: its tooltip" "$(probe tooltip)" \
    'tooltip text="Switches word B between "Load mode - asynchronous" and "Load mode - synchronous"; the label beside it shows which holds. Sends nothing." within the window'"'"'s width=1'
xdotool mousemove 0 0
sleep 0.3
# The About box from the system menu (Alt+Space, P): the version, the licence, the library found,
# where, and its driver.
press_keys alt+space; sleep 0.5; press_keys p; sleep 1
about=$(probe box ok); settle
if [[ $about == 'title="About SAA1057 panel"'*"saa1057-panel "[0-9]*'License MIT'*'\nPort: LPT1 through inpoutx64.dll\nPort-I/O library: '*'\app\inpoutx64.dll; its driver is open."' ]]; then
    pass "the About box: version, licence, the library found and where, its driver open"
else
    miss "the About box: $about"
fi
read_controls
expect "after the About box: the focus back on txtB" "$(focused)" "$txtB"
expect "start-up: the idle write, the frame of word A for 10800, the idle levels" "$(new_writes)" \
    "$(printf '890 1\n'; frame_of_ratio 10800; printf '888 0\n890 1')"

# --- The geometry at 96 DPI, every control where the table puts it (x y w h on the client area).
expect "geometry at 96 DPI" "$(geometry)" "$("$expected_geometry")"

# --- hscDiv: the arrows, the trough, a drag of the thumb.
bar_x=$(field $hscDiv screen); bar_y=${bar_x#*,}; bar_x=${bar_x%,*}
bar_w=$(field $hscDiv w); bar_mid=$((bar_y + $(field $hscDiv h) / 2))
arrow=$(field $hscDiv arrow); thumb=$(field $hscDiv thumb)
click_at $((bar_x + bar_w - arrow / 2)) $bar_mid; settle; read_controls
expect "right arrow: hscDiv one arrow step up" "$(field $hscDiv pos) $(field $txtDiv text) $(field $txtFM text)" "10810 10810 108.1"
expect "right arrow: one frame, word A for 10810" "$(new_writes)" "$(frame_of_ratio 10810)"
click_at $((bar_x + arrow / 2)) $bar_mid; settle; read_controls
expect "left arrow: back to 10800" "$(field $hscDiv pos) $(field $txtA text)" "10800 0010101000110000"
expect "left arrow: one frame, word A for 10800" "$(new_writes)" "$(frame_of_ratio 10800)"
click_at $((bar_x + bar_w - arrow - 3)) $bar_mid; settle; read_controls
expect "trough right of the thumb: one page step up" "$(field $hscDiv pos) $(field $txtDiv text)" "10900 10900"
expect "trough: one frame, word A for 10900" "$(new_writes)" "$(frame_of_ratio 10900)"
click_at $((bar_x + arrow + 3)) $bar_mid; settle; read_controls
expect "trough left of the thumb: one page step down" "$(field $hscDiv pos) $(field $txtDiv text)" "10800 10800"
expect "trough left: one frame, word A for 10800" "$(new_writes)" "$(frame_of_ratio 10800)"
click_at $((bar_x + bar_w - arrow - 3)) $bar_mid; settle; read_controls
expect "trough right again: 10900, one frame" "$(field $hscDiv pos) $(new_writes)" "10900 $(frame_of_ratio 10900)"
thumb_mid=$((bar_x + arrow + (10900 - 7370) * (bar_w - 2 * arrow - thumb) / (13070 - 7370) + thumb / 2))
drag $thumb_mid $bar_mid $((thumb_mid - 20)) $bar_mid; settle; read_controls
dragged=$(field $hscDiv pos)
if ((dragged < 10900 && dragged > 7370)); then pass "drag: the thumb moved down to $dragged"; else miss "drag: hscDiv at $dragged"; fi
expect "drag: the boxes show the dragged ratio" "$(field $txtDiv text)" "$dragged"
expect "drag: one frame, on release, for the dragged ratio" "$(new_writes)" "$(frame_of_ratio "$dragged")"

# --- Keys on the bars, with and without Shift and Ctrl; the tab order on the way.
press_keys Escape; settle  # nothing: the focus stays where the clicks left it
read -r x y < <(centre_of $txtB); click_at "$x" "$y"; settle
# Each Tab moves the focus: read once it has moved (a busy machine may take more than a settle).
focus_moved_from() {  # ID: reads the controls until the focus is elsewhere, 10 s at most
    local tries
    for ((tries = 0; tries < 100; tries++)); do
        read_controls
        [[ $(focused) != "$1" ]] && return
        sleep 0.1
    done
}
order=
read_controls
for ((i = 0; i < 12; i++)); do was=$(focused); press_keys Tab; focus_moved_from "$was"; order+="$(focused) "; done
expect "the tab order from txtB: txtFM txtA cmdREFH cmdSLA lstPhase lstCurrent cmdBRM lstTest txtDiv hscDiv cmdSend scvDel" \
    "$order" "$txtFM $txtA $cmdREFH $cmdSLA $lstPhase $lstCurrent $cmdBRM $lstTest $txtDiv $hscDiv $cmdSend $scvDel "
press_keys Tab; settle; read_controls
expect "the tab key goes round to txtB" "$(focused)" "$txtB"
press_keys shift+Tab shift+Tab; settle; read_controls
expect "Shift+Tab walks back to cmdSend" "$(focused)" "$cmdSend"
press_keys shift+Tab; settle; read_controls
expect "and to hscDiv" "$(focused)" "$hscDiv"
new_writes > /dev/null
press_keys Home; settle; read_controls
expect "Home: hscDiv to 7370" "$(field $hscDiv pos) $(field $txtFM text)" "7370 73.7"
expect "Home: one frame for 7370" "$(new_writes)" "$(frame_of_ratio 7370)"
press_keys Right shift+Right ctrl+Right; settle; read_controls
expect "Right, Shift+Right, Ctrl+Right: three arrow steps" "$(field $hscDiv pos)" "7400"
expect "three frames: 7380, 7390, 7400" "$(new_writes)" "$(frame_of_ratio 7380; frame_of_ratio 7390; frame_of_ratio 7400)"
press_keys Next shift+Left; settle; read_controls
expect "Page Down, then Shift+Left" "$(field $hscDiv pos)" "7490"
expect "two frames: 7500, 7490" "$(new_writes)" "$(frame_of_ratio 7500; frame_of_ratio 7490)"
press_keys Prior; settle; read_controls
expect "Page Up: one page step down, to 7390" "$(field $hscDiv pos) $(field $txtDiv text)" "7390 7390"
press_keys Next; settle; read_controls
expect "Page Up then Page Down: frames for 7390 and 7490" "$(field $hscDiv pos) $(new_writes)" \
    "7490 $(frame_of_ratio 7390; frame_of_ratio 7490)"
press_keys Left; settle; read_controls
press_keys End; settle; read_controls
expect "End: hscDiv to 13070" "$(field $hscDiv pos) $(field $txtFM text)" "13070 130.7"
expect "Left then End: frames for 7480 and 13070" "$(new_writes)" "$(frame_of_ratio 7480; frame_of_ratio 13070)"
press_keys Right; settle; read_controls
expect "Right at the end: nothing moves, nothing is sent" "$(field $hscDiv pos) $(new_writes)" "13070 "
press_keys Tab Tab; settle; read_controls
expect "scvDel has the focus" "$(focused)" "$scvDel"
press_keys Down shift+Down ctrl+Next Home; settle; read_controls
expect "scvDel: Home after Down, Shift+Down, Ctrl+Page Down is 50" "$(field $scvDel pos)" "50"
press_keys Down Next; settle; read_controls
expect "scvDel: Down and Page Down from the top: 91, and nothing sent" "$(field $scvDel pos) $(new_writes)" "91 "
press_keys Prior; settle; read_controls
expect "scvDel: Page Up back to 51" "$(field $scvDel pos)" "51"
press_keys Next; settle; read_controls
expect "scvDel: Page Down again, 91, and still nothing sent" "$(field $scvDel pos) $(new_writes)" "91 "

# --- The wheel over a bar: three arrow steps a notch, towards the maximum turned down.
read -r hx hy < <(centre_of $hscDiv)
wheel "$hx" "$hy" up 1; settle; read_controls
expect "the wheel up over hscDiv: 13040" "$(field $hscDiv pos)" "13040"
expect "one frame for 13040" "$(new_writes)" "$(frame_of_ratio 13040)"

# --- The three toggles, by click, Space and Enter: texts only, nothing written.
read -r x y < <(centre_of $cmdREFH); click_at "$x" "$y"; settle; read_controls
expect "cmdREFH: 1.25 kHz and bit 3 of word B" "$(field $lblREFH text) $(field $txtB text)" "1.25 Khz Reference frequency 1110000100000000"
press_keys space; settle; read_controls
expect "Space on cmdREFH: back" "$(field $lblREFH text) $(field $txtB text)" "1 Khz Reference frequency 1100000100000000"
press_keys Tab Return; settle; read_controls
expect "Enter on cmdSLA" "$(focused) $(field $lblSLA text) $(field $txtB text)" "$cmdSLA Load mode - synchronous 1100000110000000"
read -r x y < <(centre_of $cmdBRM); click_at "$x" "$y"; settle; read_controls
expect "cmdBRM" "$(field $lblBRM text) $(field $txtB text)" "Current switched 1100000110010000"
# Alt and a button's letter, as Windows underlines it: Alt+R presses REFH twice over, there and back.
expect "the buttons' captions with their Alt letters" "$(for id in $cmdREFH $cmdSLA $cmdBRM $cmdSend; do field $id text; done | tr '\n' '|')" \
    "&REFH|S&LA|BR&M|&Send Word 'B'|"
press_keys alt+r; settle; read_controls
expect "Alt+R: REFH pressed" "$(field $lblREFH text) $(field $txtB text)" "1.25 Khz Reference frequency 1110000110010000"
press_keys alt+r; settle; read_controls
expect "Alt+R again: back" "$(field $lblREFH text) $(field $txtB text)" "1 Khz Reference frequency 1100000110010000"
expect "the toggles wrote nothing" "$(new_writes)" ""

# --- A choice in each list: a click takes the item shown, the keys walk them.
read -r x y < <(centre_of $lstCurrent); click_at $((x - 8)) "$y"; press_keys End; settle; read_controls
expect "lstCurrent: End takes 2.3" "$(field $lstCurrent selected) $(field $txtB text)" "4 1101110110010000"
read -r x y < <(centre_of $lstPhase); click_at $((x - 8)) "$y"; settle; read_controls
expect "lstPhase: a click takes Automatic off" "$(field $lstPhase selected) $(field $txtB text)" "0 1101110110010000"
press_keys Down; settle; read_controls
expect "lstPhase: Down takes On" "$(field $lstPhase selected) $(field $txtB text)" "1 1101110111010000"
read -r x y < <(centre_of $lstTest); click_at $((x - 8)) "$y"; press_keys Down Down Down; settle; read_controls
expect "lstTest: three Downs take Output in-lock counter" "$(field $lstTest selected) $(field $txtB text)" "3 1101110111010101"
expect "the lists wrote nothing" "$(new_writes)" ""

# --- Send.
read -r x y < <(centre_of $cmdSend); click_at "$x" "$y"; settle; read_controls
expect "Send: one frame of word B 1101110111010101" "$(new_writes)" "$(frame_of_word_b 1101110111010101)"

# --- Ctrl+G to 98.2 MHz, in the dialog beside the window.
press_keys ctrl+g; settle
expect "Ctrl+G: Tune to… beside the window, never over it" "$(probe beside SAA1057TuneTo)" "SAA1057TuneTo covers the window=0"
# Alt and a unit's letter takes it (ids 10 MHz, 11 ratio N), as Windows underlines it; typing then
# goes on in the box.
read_tune() { controls=$(probe tune); }
read_tune
expect "Tune to…: the units with their Alt letters, MHz taken" "$(field 10 text)|$(field 11 text)|$(field 10 checked) $(field 11 checked)" \
    "&MHz|&Ratio N|1 0"
taken=""
for letter in r m; do press_keys alt+$letter; settle; read_tune; taken+="$(field 10 checked)$(field 11 checked) "; done
expect "Alt+R takes ratio N, Alt+M MHz again" "$taken" "01 10 "
read -r x y < <(centre_of 12); click_at "$x" "$y"; press_keys Home shift+End
xdotool type --delay 30 "98.2"; press_keys Return; settle; read_controls
expect "Ctrl+G 98.2: hscDiv and the boxes" "$(field $hscDiv pos) $(field $txtFM text) $(field $txtA text)" "9820 98.2 0010011001011100"
expect "Ctrl+G 98.2: one frame for 9820" "$(new_writes)" "$(frame_of_ratio 9820)"

# --- Tune to… from the ratio box's context menu: the dialog in the ratio's unit.
read -r x y < <(centre_of $txtDiv)
xdotool mousemove "$x" "$y" click 3; settle
press_keys Down Down Down Return; settle
xdotool type --delay 30 "9900"; press_keys Return; settle; read_controls
expect "the ratio box's Tune to… 9900: hscDiv and the boxes" "$(field $hscDiv pos) $(field $txtFM text) $(field $txtDiv text)" "9900 99 9900"
expect "the ratio box's Tune to… 9900: one frame for 9900" "$(new_writes)" "$(frame_of_ratio 9900)"

# --- Enter in the frequency box with markup and an ampersand typed: the message box repeats it
# quoted, as it stands; Escape puts back what was sent.
read -r x y < <(centre_of $txtFM); click_at "$x" "$y"
press_keys Home shift+End; xdotool type --delay 30 '<b>9&8</b>'; press_keys Return; settle
expect "Enter with <b>9&8</b> typed: the message box" "$(probe box ok)" 'title="SAA1057 Radio tuning PLL (FM)"
text=""<b>9&8</b>": the frequency must be on the 10 kHz grid from 73.7 to 130.7 MHz (such as 98.2)"'
settle; press_keys Escape; settle; read_controls
expect "Enter with <b>9&8</b> typed: nothing sent, Escape puts back 99" "$(new_writes)|$(field $txtFM text)" "|99"

# --- The port failing on demand: one dialog, Not sent, nothing sent again on its own.
touch "$closed"
read -r hx hy < <(centre_of $hscDiv)
click_at $((bar_x + bar_w - arrow / 2)) $bar_mid; sleep 1
box=$(probe box)
expect "failure: one dialog with the whole message" "$(probe windows)" "main windows=1 message boxes=1"
if grep -qF 'the driver of the port-I/O library is not open, so nothing would reach the port. Run the program once as administrator' <<< "$box"; then
    pass "failure: the dialog says why and what to do"
else
    miss "failure: the dialog says $box"
fi
probe box ok > /dev/null; sleep 1; read_controls
expect "failure: the footer" "$(field $Label6 text)" "Not sent: the driver of the port-I/O library is not open, so nothing would reach the port"
expect "failure: the ratio moved on screen, no dialog left" "$(field $hscDiv pos) $(probe windows)" "9910 main windows=1 message boxes=0"
xdotool mousemove $(centre_of $Label6)
sleep 1.5
tip=$(probe tooltip)
if [[ $tip == *'the driver of the port-I/O library is not open'*"within the window's width=1" ]]; then
    pass "failure: the footer's tooltip has the whole message, no wider than the window"
else
    miss "failure: the footer's tooltip: $tip"
fi
xdotool mousemove 0 0
expect "failure: nothing written, nothing sent again" "$(new_writes)" ""
rm -f "$closed"
click_at $((bar_x + bar_w - arrow / 2)) $bar_mid; settle; read_controls
expect "after the failure: the next change sends, the footer is back" "$(field $Label6 text)" "LPT1 through inpoutx64.dll"
expect "after the failure: one frame for 9920" "$(new_writes)" "$(frame_of_ratio 9920)"

# --- Sweep…: Ctrl+R opens the dialog beside the window; its boxes read by the sender's rules.
# Dialog ids: the boxes 20-24 (start, stop, step, dwell, repeat), the line 30, Start 1, Stop 31.
read_sweep() { controls=$(probe sweep); }
sweep_state() {  # state: the line, Start's and Stop's enabled, hscDiv and the frequency box; controls: the window's
    read_sweep; local line start stop
    line=$(field 30 text); start=$(field 1 enabled); stop=$(field 31 enabled)
    read_controls; state="$line|$start $stop|$(field $hscDiv pos) $(field $txtFM text)"
}
type_box() { press_keys Home shift+End; xdotool type --delay 30 "$1"; }  # replaces what the box holds
press_keys ctrl+r; settle; read_sweep
expect "Ctrl+R: the Sweep dialog, its boxes as first opened, the focus on the start" \
    "$(head -n1 <<< "$controls" | sed 's/ client=.*//') $(for id in 20 21 22 23 24; do field $id text; done | tr '\n' ' ')$(focused)" \
    'sweep caption="Sweep" 87.5 108 0.1 200ms 1 20'
expect "the captions" "$(for id in 10 11 12 13 14 1 31 2; do field $id text; done | tr '\n' '|')" \
    "St&art (MHz)|St&op (MHz)|St&ep (MHz)|&Dwell (50ms, 2s)|&Repeat (passes, or forever)|&Start|S&top|&Close|"
# Alt and a caption's letter focuses the box after it (ids 20-24), then back to the start.
alt_focus=""
for letter in o e d r a; do press_keys alt+$letter; settle; read_sweep; alt_focus+="$(focused) "; done
expect "Alt+O, E, D, R, A: the stop, step, dwell, repeat and start boxes" "$alt_focus" "21 22 23 24 20 "
type_box 200; press_keys Return; settle
sweep_state; expect "a start past the band: the rule in the dialog, nothing sent" "$state|$(new_writes)" \
    'Start "200": the frequency must be on the 10 kHz grid from 73.7 to 130.7 MHz (such as 98.2)|1 0|9920 99.2|'

# Four frames, 98 to 98.3 MHz with 100 ms on each: all four on the wire whole, the slider at the last.
type_box 98; press_keys Tab; xdotool type --delay 30 98.3; press_keys Tab; xdotool type --delay 30 0.1
press_keys Tab; xdotool type --delay 30 100ms; press_keys Tab; xdotool type --delay 30 1
read_sweep; read -r x y < <(centre_of 1); click_at "$x" "$y"; sleep 2
sweep_state; expect "a sweep of four frames: done, Start again" "$state" \
    "Done: step 4 of 4: 98.3 MHz (ratio 9830)|1 0|9830 98.3"
expect "a sweep of four frames: the frames of 9800, 9810, 9820, 9830" "$(new_writes)" \
    "$(for r in 9800 9810 9820 9830; do frame_of_ratio $r; done)"

# 3 s on each, Stop after the second: the slider after each, nothing after the Stop.
read_sweep; read -r x y < <(centre_of 23); click_at "$x" "$y"; type_box 3s
read_sweep; read -r x y < <(centre_of 1); click_at "$x" "$y"; settle
sweep_state; expect "3 s dwell, step 1: the slider at 9800, Stop to press" "$state" \
    "step 1 of 4: 98 MHz (ratio 9800)|0 1|9800 98"
expect "step 1: one frame, 9800" "$(new_writes)" "$(frame_of_ratio 9800)"
sleep 2.5
sweep_state; expect "step 2 after the dwell: the slider at 9810" "$state" "step 2 of 4: 98.1 MHz (ratio 9810)|0 1|9810 98.1"
read_sweep; read -r x y < <(centre_of 31); click_at "$x" "$y"; settle
sweep_state; expect "Stop after the second: told, Start again" "$state" \
    "Stopped after step 2 of 4 (98.1 MHz, ratio 9810)|1 0|9810 98.1"
sleep 3.5
expect "Stop: the second frame, then nothing" "$(new_writes)|$(field $hscDiv pos)" "$(frame_of_ratio 9810)|9810"

# The port failing on the third frame: the one dialog, the Not-sent footer, the run over.
read_sweep; read -r x y < <(centre_of 1); click_at "$x" "$y"; settle
sweep_state; expect "a second run, step 1: the slider at 9800" "$state" "step 1 of 4: 98 MHz (ratio 9800)|0 1|9800 98"
sleep 2.5
sweep_state; expect "a second run, step 2: the slider at 9810" "$state" "step 2 of 4: 98.1 MHz (ratio 9810)|0 1|9810 98.1"
touch "$closed"; sleep 3.5
expect "the third frame fails: one dialog" "$(probe windows)" "main windows=1 message boxes=1"
probe box ok > /dev/null; sleep 1
sweep_state; expect "the failure ends the sweep: its line, the slider" "$state" \
    "Stopped by the port's failure after step 2 of 4 (98.1 MHz, ratio 9810)|1 0|9820 98.2"
expect "the failure: the Not-sent footer" "$(field $Label6 text)" \
    "Not sent: the driver of the port-I/O library is not open, so nothing would reach the port"
sleep 3.5
expect "the failure: frames of 9800 and 9810 only, nothing after, no second dialog" "$(new_writes)|$(probe windows)" \
    "$(frame_of_ratio 9800; frame_of_ratio 9810)|main windows=1 message boxes=0"
rm -f "$closed"

# A change of the ratio by hand stops the run first; Escape ends a run, then closes the dialog.
read_sweep; read -r x y < <(centre_of 1); click_at "$x" "$y"; settle
click_at $((bar_x + bar_w - arrow / 2)) $bar_mid; settle
sweep_state; expect "the right arrow during a sweep: stopped first, then the arrow's step" "$state" \
    "Stopped after step 1 of 4 (98 MHz, ratio 9800)|1 0|9810 98.1"
sleep 3.5
expect "the arrow during a sweep: the sweep's 9800, the arrow's 9810, nothing after" "$(new_writes)" \
    "$(frame_of_ratio 9800; frame_of_ratio 9810)"
read_sweep; read -r x y < <(centre_of 1); click_at "$x" "$y"; settle; press_keys Escape; settle
sweep_state; expect "Escape during a sweep: stopped after the first, the dialog stays" "$state|$(head -n1 <<< "$(probe sweep)" | sed 's/.* visible=//')" \
    "Stopped after step 1 of 4 (98 MHz, ratio 9800)|1 0|9800 98|1"
read_sweep; read -r x y < <(centre_of 1); click_at "$x" "$y"; settle
read_controls; read -r x y < <(centre_of $txtFM); click_at "$x" "$y"; press_keys Escape; settle
sweep_state; expect "Escape in the window's frequency box during a sweep: stopped after the first" "$state" \
    "Stopped after step 1 of 4 (98 MHz, ratio 9800)|1 0|9800 98"
sleep 3.5
expect "Escape in the dialog, then in the window: a frame of 9800 each, nothing after" "$(new_writes)" \
    "$(frame_of_ratio 9800; frame_of_ratio 9800)"
read_sweep; read -r x y < <(centre_of 30); click_at "$x" "$y"; settle
press_keys Escape; settle
expect "Escape with nothing running: the dialog gone, nothing sent" "$(head -n1 <<< "$(probe sweep)" | sed 's/.* visible=//')|$(new_writes)" \
    "0|"
read_controls; read -r x y < <(centre_of $txtFM)
xdotool mousemove "$x" "$y" click 3; settle
press_keys Down Down Down Down Return; settle; read_sweep
expect "Sweep… in the frequency box's menu: the dialog again, as it was left" \
    "$(head -n1 <<< "$controls" | sed 's/.* visible=//') $(for id in 20 21 22 23 24; do field $id text; done | tr '\n' ' ')" \
    "1 98 98.3 0.1 3s 1 "
expect "the Sweep dialog beside the window, never over it" "$(probe beside SAA1057Sweep)" "SAA1057Sweep covers the window=0"
read_sweep; read -r x y < <(centre_of 2); click_at "$x" "$y"; settle
expect "Close with nothing running: the dialog gone" "$(head -n1 <<< "$(probe sweep)" | sed 's/.* visible=//')" "0"
end_panel
expect "closing the window: status 0" "$status" "0"

# --- --port 0xD010: the data register at the base, the control register at base + 2.
rm -f "$log"; echo 0 > "$seen_file"
start_panel "$cases/app" --port 0xD010
probe wait 120000 > /dev/null; settle; read_controls
expect "--port 0xD010: the footer" "$(field $Label6 text)" "the port at 0xD010 through inpoutx64.dll"
expect "--port 0xD010: the start-up writes at 53264 and 53266" "$(new_writes)" \
    "$({ printf '890 1\n'; frame_of_ratio 10800; printf '888 0\n890 1\n'; } | sed -e 's/^888 /53264 /' -e 's/^890 /53266 /')"
end_panel

# --- --simulate: the virtual chip, its bus monitor beside the panel, no port library at all.
start_panel "$cases/bare" --simulate
probe wait 120000 > /dev/null; settle; read_controls
expect "--simulate: the footer" "$(field $Label6 text)" "virtual chip"
expect "--simulate: the bus monitor" "$(probe monitor)" 'bus monitor title="SAA1057 bus monitor" visible=1 right of the panel=1 same top=1'
end_panel
expect "--simulate: status 0" "$status" "0"

# --- No main window where the port cannot be had: the message box, status 1.
for case in bare closed; do
    rm -f "$log"; echo 0 > "$seen_file"
    start_panel "$cases/$case"
    sleep 3
    expect "$case: a message box and no main window" "$(probe windows)" "main windows=0 message boxes=1"
    box=$(probe box ok)
    end_panel
    expect "$case: status 1" "$status" "1"
    [[ ! -s $log ]] && pass "$case: nothing written" || miss "$case: Out32 got $(cat "$log")"
    echo "     the message: $box"
done

# --- A bad option: its message in a box (and on standard error), status 2.
start_panel "$cases/app" --port LPT2
sleep 2
box=$(probe box ok)
end_panel
expect "--port LPT2: status 2" "$status" "2"
expect "--port LPT2: the box" "$box" 'title="SAA1057 panel"
text="--port "LPT2": not a port here. On Windows give LPT1 (0x378) or the base address of the port in hex, such as 0xD010 (the Device Manager shows it among the port'"'"'s resources).\nsaa1057-panel --help lists the options."'

# --- /? as Windows programs take it: the help in a box, its columns aligned by tabs (the box's
# face is proportional), status 0.
start_panel "$cases/app" '/?'
sleep 2
box=$(probe box ok)
end_panel
expect "/?: status 0" "$status" "0"
if [[ $box == *'Usage: saa1057-panel'*'\n  --port PORT'$'\t'*'the port: '*'\n  --simulate'$'\t'*'drive the virtual chip'*'\n'$'\t'*'shows what it received'* ]]; then
    pass "/?: the help, each option's description after tabs, a next line under it"
else
    miss "/?: the box: $box"
fi

# --- Every text whole within its control at 96, 120 and 144 DPI, at start and after each toggle,
# and in the two dialogs (the DPI as the display settings set it: the prefix's LogPixels, read
# when Wine starts). The tooltips wrap at the window's width: 5085 twips, 339, 424 and 509 px at
# the three DPIs, as made and after a move to a monitor of each DPI (WM_DPICHANGED).
declare -A tip_width=([96]=339 [120]=424 [144]=509)
for dpi in 96 120 144; do
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f > /dev/null 2>&1
    "$wine" reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
        /v LogPixels /t REG_DWORD /d "$dpi" /f > /dev/null 2>&1
    "$wineserver" -k; "$wineserver" -w
    fit=$(timeout 120 "$wine" "$work/build/winpanel/winpanel_text_fit.exe" 2> /dev/null | tr -d '\r')
    expect "at $dpi DPI: every text within its control, the dialogs' too" "$(grep -v '^tooltips' <<< "$fit")" \
        "$dpi DPI: every text fits"
    expect "at $dpi DPI: the tooltips' greatest width as made, then at each DPI the window is told of" \
        "$(grep '^tooltips' <<< "$fit")" \
        "tooltips at most ${tip_width[$dpi]} px wide at start, 339 at 96 DPI, 424 at 120 DPI, 509 at 144 DPI"
done

if ((failures)); then
    echo "$failures check(s) failed under wine"
    exit 1
fi
echo "all checks of the Windows window passed under wine"

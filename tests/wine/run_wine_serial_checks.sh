#!/usr/bin/env bash
# Cross-builds the 64-bit saa1057-send and runs it under Wine with COM5 given to Wine as a pty
# (the prefix's dosdevices/com5 link). A pty refuses modem ioctls, so a library loaded into
# Wine's own process (modem_log.c), where Wine's serial layer makes them, answers and logs them
# as an FTDI adapter's control requests; the bus decoder turns them into the three lines and a
# virtual chip's frames, checked against the Linux sender's writes for the same options. The
# 64-bit window, started with the same COM5 on an Xvfb of its own, sends its start-up frame there.
#   run_wine_serial_checks.sh SOURCE-DIR WORK-DIR HOST-SENDER DECODER
# Exit status 77 (a skip for ctest) only where Wine, Xvfb, xdotool or the cross compiler is missing.
set -uo pipefail
source_dir=$1
work=$2
host_sender=$3
decoder=$4
here=$(cd "$(dirname "$0")" && pwd)

skip() { echo "SKIPPED: $*"; exit 77; }
compiler=x86_64-w64-mingw32-g++-posix
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
command -v "$compiler" > /dev/null || skip "the mingw-w64 cross compiler ($compiler) is not installed"
[[ -x "$wine" ]] || skip "wine64 is not installed"
for tool in Xvfb xdotool; do command -v "$tool" > /dev/null || skip "$tool is not installed"; done
source "$here/wine_desktop.sh"

set -e
mkdir -p "$work"
cmake -S "$source_dir" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DSAA1057_PANEL=OFF -DSAA1057_TESTS=OFF -DSAA1057_BENCH=OFF > "$work/configure.log"
cmake --build "$work/build" --target saa1057-send saa1057-panel > "$work/build.log" || { cat "$work/build.log"; exit 1; }
exe="$work/build/cli/saa1057-send.exe"
probe_exe="$work/panel_probe.exe"
"$compiler" -std=c++20 -O2 -static -o "$probe_exe" "$here/panel_probe.cpp" -lgdiplus -lgdi32
cc -shared -fPIC -O2 -Wall -Wextra -o "$work/modem_log.so" "$here/modem_log.c" -ldl
set +e

source "$here/../support/wine_prefix.sh"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
fresh_prefix "$work/prefix" || exit 1
# The pty's far side stays open for the run, so that the near side is a terminal Wine can open.
python3 -c 'import os, time
near, far = os.openpty()
print(os.ttyname(far), flush=True)
time.sleep(600)' > "$work/pty" &
holder=$!
trap 'stop_desktop; kill "$holder" 2> /dev/null' EXIT
for _ in $(seq 50); do [[ -s "$work/pty" ]] && break; sleep 0.1; done
pty=$(cat "$work/pty")
ln -sfn "$pty" "$WINEPREFIX/dosdevices/com5"
rm -f "$WINEPREFIX/dosdevices/com9"

failures=0
pass() { echo "ok   $*"; }
miss() { echo "FAIL $*"; failures=$((failures + 1)); }

run() {  # ARGUMENTS...: sets status and out; the modem requests go to $work/modem.log
    rm -f "$work/modem.log"
    out=$(SAA1057_MODEM_DEVICE="$pty" SAA1057_MODEM_LOG="$work/modem.log" LD_PRELOAD="$work/modem_log.so" \
        timeout 120 "$wine" "$exe" "$@" 2>&1 | tr -d '\r')
    status=${PIPESTATUS[0]}
}
expect_status() { if [[ $status == "$2" ]]; then pass "$1: exit status $2"; else miss "$1: exit status $status, $2 expected: $out"; fi; }
expect_out() { if [[ "$out" == "$2" ]]; then pass "$1: says \"$2\""; else miss "$1: says \"$out\", \"$2\" expected"; fi; }

# Wine names its own COM1 (the prefix's link to /dev/ttyS0) to QueryDosDevice; a link added
# later, as COM5 here, it opens but does not list.
# The decoder's trace of a case: its name and wiring on a console, then the logged requests.
decoded() {  # NAME MAPPING
    { printf '@@case %s\n@@gpio serial:%s\n' "$1" "$(sed 's/DTR/0/g; s/RTS/1/g; s/TXD/2/g' <<< "$2")" |
          od -An -v -tx1 | tr -s ' ' '\n' | grep . | sed 's/^/serial_write addr 0x00 val 0x/'
      cat "$work/modem.log" 2> /dev/null; } > "$work/trace"
    "$decoder" "$work/trace"
}

# NAME ARGUMENTS...: SetCommState asserts DTR and RTS (enable and data to 0 on the default
# wiring, the clock unmoved), the idle clock's break follows, then exactly the writes the Linux
# sender makes for the same options, and the chip takes the frame bit for bit.
check_frame() {
    local name=$1
    shift
    local mapping='!TXD,!RTS,!DTR'
    run --serial COM5 "$@"
    expect_status "$name" 0
    expect_out "$name" "sent to COM5: clock !TXD, data !RTS, enable !DTR"
    local result writes predicted
    result=$(decoded "$name" "$mapping")
    writes=$(sed -n 's/^@@writes//p' <<< "$result")
    predicted=" 0:1 1:1 2:1$("$host_sender" --trace "$@" | "$decoder" --bus-writes "serial:!2,!1,!0")"
    if [[ "$writes" == "$predicted" ]]; then
        pass "$name: the open's DTR and RTS, the idle break, then exactly the $(wc -w <<< "$predicted") predicted changes"
    else
        miss "$name: the lines changed"$'\n'"   $writes"$'\n'"  where"$'\n'"   $predicted"$'\n'"  was due"
    fi
    local frames
    frames=$(grep -v '^@@' <<< "$result")
    if [[ "$frames" == "$("$host_sender" --simulate "$@")" ]]; then
        pass "$name: the chip decoded $(tr '\n' ' ' <<< "$frames")"
    else
        miss "$name: the chip decoded \"$frames\", \"$("$host_sender" --simulate "$@")\" due"
    fi
    if grep -q "^@@end $name writes=[0-9]* clock=0 data=0 enable=0$" <<< "$result"; then
        pass "$name: the lines rest idle"
    else
        miss "$name: the lines do not rest idle: $(grep '^@@end' <<< "$result")"
    fi
}

check_frame ratio-9820 --ratio 9820
check_frame word-b --word-b 1111110111110101

run --serial COM9 --ratio 9820
expect_status "no COM9" 1
expect_out "no COM9" "saa1057-send: COM9: there is no such port on this PC. The Device Manager shows each port's number under Ports (COM & LPT), a USB-serial adapter's once it is plugged in; check the cable and the number. The serial ports here: COM1; 'saa1057-send --ports' lists the COM ports with their names."
if [[ ! -s "$work/modem.log" ]]; then pass "no COM9: no line moved"; else miss "no COM9: lines moved"; fi

run --serial /dev/ttyUSB0 --ratio 9820
expect_status "a Linux name" 2

run --ports
expect_status "ports" 0
if grep -qx "  COM1" <<< "$out"; then pass "ports: lists Wine's COM1"; else miss "ports: no COM1 in: $out"; fi

# The window on COM5: its start-up frame is word A for 108 MHz (ratio 10800), the footer names the
# port and its wiring, and the lines rest idle once it is closed.
# The prefix's desktop was made with no display: ended, so that the window's start makes one on
# the Xvfb.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f > /dev/null 2>&1
"$wineserver" -k 2> /dev/null
"$wineserver" -w
if start_display; then
    rm -f "$work/modem.log"
    SAA1057_MODEM_DEVICE="$pty" SAA1057_MODEM_LOG="$work/modem.log" LD_PRELOAD="$work/modem_log.so" \
        "$wine" "$work/build/winpanel/saa1057-panel.exe" --serial COM5 > "$work/panel.out" 2>&1 &
    panel_pid=$!
    if probe wait 120000 > /dev/null; then
        read_controls
        footer=$(field $Label6 text)
        if [[ $footer == "COM5: clock !TXD, data !RTS, enable !DTR" ]]; then
            pass "window: the footer says \"$footer\""
        else
            miss "window: the footer says \"$footer\", \"COM5: clock !TXD, data !RTS, enable !DTR\" expected"
        fi
    else
        miss "window: not shown on COM5"
        kill "$panel_pid" 2> /dev/null
    fi
    end_panel
    expect_status "window" 0
    result=$(decoded window '!TXD,!RTS,!DTR')
    frames=$(grep -v '^@@' <<< "$result")
    due="A 0010101000110000 ratio=10800 mhz=108"
    if [[ -n $frames && "$frames" == "$due" ]]; then
        pass "window: the chip decoded its start-up frame $(tr '\n' ' ' <<< "$frames")"
    else
        miss "window: the chip decoded \"$frames\", \"$due\" due"
    fi
    if grep -q '^@@end window writes=[0-9]* clock=0 data=0 enable=0$' <<< "$result"; then
        pass "window: the lines rest idle once it is closed"
    else
        miss "window: the lines do not rest idle: $(grep '^@@end' <<< "$result")"
    fi
else
    miss "window: no X display"
fi

echo "$failures failures"
[[ $failures == 0 ]]

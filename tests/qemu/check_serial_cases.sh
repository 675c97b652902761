#!/usr/bin/env bash
# Checks the cases of one boot of the PC's second UART as the bus: what is no serial port is
# refused by name, each case's changes of DTR, RTS and TXD are what the kernel's open and close
# do around exactly the predicted changes of the frames, the chip takes every frame whole and
# nothing else, and the lines rest where they should.
#   check_serial_cases.sh KIND SENDER DECODER DECODED CONSOLE   (KIND: 8250 or ftdi)
set -uo pipefail
kind=$1
shift
source "$(dirname "$0")/case_checks.sh" "$@"

# A mapping as the decoder reads it: DTR, RTS and TXD are lines 0, 1 and 2.
offsets() { echo "serial:$(sed 's/DTR/0/g; s/RTS/1/g; s/TXD/2/g' <<< "$1")"; }

# What each kind of port does by itself, as traced: the 8250 turns the break off at every close
# (the TXD pin rests high: the default mapping's clock at 1, with enable idle); ftdi_sio keeps it
# at the close, but the settings the sender makes at the open (HUPCL cleared) turn it off.
# Each is OPENED-LATER CLOSED RESTING, for the default mapping once the port has been used.
declare -A bus_port=([8250]=/dev/ttyS1 [ftdi]=/dev/ttyUSB0)
declare -A opened_later=([8250]=" 2:1" [ftdi]=" 2:0 2:1")
declare -A closed=([8250]=" 2:0" [ftdi]="")
declare -A at_rest=([8250]="clock=1 data=0 enable=0" [ftdi]="clock=0 data=0 enable=0")
port=${bus_port[$kind]}

refused_tail="Give a serial port such as /dev/ttyUSB0 or /dev/ttyS0, or a name under /dev/serial/by-id. The serial ports here: /dev/ttyS0, $port;"
for refused in "console:the system console" "virtual-terminal:a virtual terminal" "pty-multiplexer:the pseudo-terminal multiplexer"; do
    name=${refused%%:*}
    check_silent "$name"
    check_status "$name" 1
done
check_message console "/dev/console: not a serial port but the system console; it was not opened. $refused_tail"
check_message virtual-terminal "/dev/tty1: not a serial port but a virtual terminal; it was not opened. $refused_tail"
check_message pty-multiplexer "/dev/ptmx: not a serial port but the pseudo-terminal multiplexer; it was not opened. $refused_tail"
check_silent unsafe-mapping
check_status unsafe-mapping 2
check_message unsafe-mapping "clock TXD, enable DTR: the kernel asserts DTR and RTS at every open of the port"

# NAME MAPPING OPENED CLOSED FIRST-DECODED RESTING ARGUMENTS...: the case's changes are OPENED
# (the open's own, then the idle levels the sender sets: clock and data, then enable), exactly
# the predicted changes of the frames, then CLOSED (the close's own); the chip decodes
# FIRST-DECODED (a line of its own) and the frames; the lines rest at RESTING.
check_serial_frames() {
    local name=$1 mapping=$2 opened=$3 closed=$4 first_decoded=$5 resting=$6
    shift 6
    local predicted
    predicted=$("$sender" --trace "$@" | "$decoder" --bus-writes "$(offsets "$mapping")")
    if [[ "$(writes_of "$name")" == "$opened$predicted$closed" ]]; then
        pass "$name ($mapping): opened with '$opened', then exactly the $(wc -w <<< "$predicted") predicted changes, closed with '$closed'"
    else
        miss "$name ($mapping): the lines changed"$'\n'"   $(writes_of "$name")"$'\n'"  where"$'\n'"   $opened | $predicted | $closed"$'\n'"  was due"
    fi
    check_decoded "$name" "$first_decoded$("$sender" --simulate "$@")"
    check_ends_idle "$name" "$resting"
}

default='!TXD,!RTS,!DTR'
rest=${at_rest[$kind]}
# After boot the port's outputs are off: the chip sees enable, data and clock at 1 until the
# open asserts DTR and RTS (enable and data to 0, the clock unmoved), then the clock's break.
check_serial_frames lowest "$default" " 0:1 1:1 2:1" "${closed[$kind]}" "" "$rest" --ratio 7370
for frame_case in "${frame_cases[@]:1}"; do
    read -ra arguments <<< "$frame_case"
    check_serial_frames "${arguments[0]}" "$default" "${opened_later[$kind]}" "${closed[$kind]}" "" "$rest" "${arguments[@]:1}"
done
two_frames=(--delay 1000 --ratio 9820 --word-b 1111110111110101)
# An RS-232 port through resistors: every line plain, enable on the break. The default's idle
# left DTR and RTS asserted (clock and data at 1, enable idle): idle takes both down. On the
# FTDI adapter the default also left the break on, which this wiring reads as enable open:
# the open turns it off with the clock still high (on a bench, the rewiring between the runs).
declare -A plain_opened=([8250]=" 0:0 1:0" [ftdi]=" 2:0 0:0 1:0")
declare -A plain_first=([8250]="" [ftdi]='fault bit=0 write=1 "the enable line moved while the clock was high"'$'\n')
check_serial_frames plain-lines DTR,RTS,TXD "${plain_opened[$kind]}" "" "${plain_first[$kind]}" \
    "clock=0 data=0 enable=0" "${two_frames[@]}"
# The plain mapping left DTR and RTS deasserted, which this one reads as enable open: the open
# asserts them both, closing that empty frame with no clock edge (the clock is on TXD).
check_serial_frames mixed-lines 'TXD,!DTR,!RTS' " 0:1 1:1" "" \
    'fault bit=0 write=3 "0 clock pulses under the enable line; a frame has 17 (a leading 0 and 16 bits)"'$'\n' \
    "clock=0 data=0 enable=0" "${two_frames[@]}"
check_serial_frames default-again "$default" " 2:1" "${closed[$kind]}" "" "$rest" --ratio 9820
check_serial_frames two-at-once "$default" "${opened_later[$kind]}" "${closed[$kind]}" "" "$rest" "${two_frames[@]}"
for name in "${frame_names[@]}" plain-lines mixed-lines default-again two-at-once-first; do
    check_status "$name" 0
done
check_status two-at-once-second 1
check_message two-at-once-second "$port: Device or resource busy. Another program has this port open"

resting_levels=$rest
for signal in INT:130 TERM:143; do
    for rounds in 0 40 120 300; do
        check_signalled "signal-${signal%:*}-$rounds" "${signal#*:}" "" "${two_frames[@]}"
    done
done

# The adapter pulled out during a sweep: the frames before are whole, the one on the wire (if
# the unplug came during one, not in a dwell) is cut and refused (status 1, "not sent"), and
# nothing comes after. Which call meets the missing adapter first, and with which errno (EIO,
# EPROTO), is the timing's.
if [[ $kind == ftdi ]]; then
    predicted=$("$sender" --simulate --sweep-ratio 9820:9860:1)
    actual=$(segment pulled | grep '^[AB] ')
    if [[ -n "$actual" && "$predicted" == "$actual"$'\n'* ]]; then
        pass "pulled: the chip took $(grep -c . <<< "$actual") whole frame(s) in order before the adapter went"
    else
        miss "pulled: the chip decoded"$'\n'"$actual"$'\n'"  where the first frames of the sweep were due"
    fi
    check_status pulled 1
    check_message pulled "$port: setting "
    check_message pulled " failed: "
    check_message pulled ". The frame was stopped and not sent. Check that the adapter is still plugged in; the next send opens the port again."
fi

report_failures "the emulated PC's serial port ($kind)"

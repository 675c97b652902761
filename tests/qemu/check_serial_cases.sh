#!/usr/bin/env bash
# Checks the cases of one boot of the PC's second UART as the bus: what is no serial port is
# refused by name, each case's changes of DTR, RTS and TXD are what the kernel's open and close
# do around exactly the predicted changes of the frames, the chip takes every frame whole and
# nothing else, and the lines rest where they should.
#   check_serial_cases.sh SENDER DECODER DECODED CONSOLE
set -uo pipefail
source "$(dirname "$0")/case_checks.sh" "$@"

# A mapping as the decoder reads it: DTR, RTS and TXD are lines 0, 1 and 2.
offsets() { echo "serial:$(sed 's/DTR/0/g; s/RTS/1/g; s/TXD/2/g' <<< "$1")"; }

refused_tail="Give a serial port such as /dev/ttyUSB0 or /dev/ttyS0, or a name under /dev/serial/by-id. The serial ports here: /dev/ttyS0, /dev/ttyS1;"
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
# The default mapping on the 8250: the TXD pin rests high (clock 1) once the close has turned
# the break off, with enable idle; the open asserts DTR and RTS, which it holds idle.
at_rest="clock=1 data=0 enable=0"
# After boot the port's outputs are off: the chip sees enable, data and clock at 1 until the
# open asserts DTR and RTS (enable and data to 0, the clock unmoved), then the clock's break.
check_serial_frames lowest "$default" " 0:1 1:1 2:1" " 2:0" "" "$at_rest" --ratio 7370
for frame_case in "${frame_cases[@]:1}"; do
    read -ra arguments <<< "$frame_case"
    check_serial_frames "${arguments[0]}" "$default" " 2:1" " 2:0" "" "$at_rest" "${arguments[@]:1}"
done
two_frames=(--delay 1000 --ratio 9820 --word-b 1111110111110101)
# An RS-232 port through resistors: every line plain, enable on the break. The default's idle
# left DTR and RTS asserted (clock and data at 1, enable idle): idle takes both down.
check_serial_frames plain-lines DTR,RTS,TXD " 0:0 1:0" "" "" "clock=0 data=0 enable=0" "${two_frames[@]}"
# The plain mapping left DTR and RTS deasserted, which this one reads as enable open: the open
# asserts them both, closing that empty frame with no clock edge (the clock is on TXD).
check_serial_frames mixed-lines 'TXD,!DTR,!RTS' " 0:1 1:1" "" \
    'fault bit=0 write=3 "0 clock pulses under the enable line; a frame has 17 (a leading 0 and 16 bits)"'$'\n' \
    "clock=0 data=0 enable=0" "${two_frames[@]}"
check_serial_frames default-again "$default" " 2:1" " 2:0" "" "$at_rest" --ratio 9820
check_serial_frames two-at-once "$default" " 2:1" " 2:0" "" "$at_rest" "${two_frames[@]}"
for name in "${frame_names[@]}" plain-lines mixed-lines default-again two-at-once-first; do
    check_status "$name" 0
done
check_status two-at-once-second 1
check_message two-at-once-second "/dev/ttyS1: Device or resource busy. Another program has this port open"

resting_levels=$at_rest
for signal in INT:130 TERM:143; do
    for rounds in 0 40 120 300; do
        check_signalled "signal-${signal%:*}-$rounds" "${signal#*:}" "" "${two_frames[@]}"
    done
done

report_failures "the emulated PC's serial port"

#!/usr/bin/env bash
# Checks the cases of one boot of the ARM board: the line changes on the wire against what
# `saa1057-send --trace` predicts for the same command, the frames the virtual chip decoded
# from them against `--simulate`, the lines idle before and after every command, and the
# message of each fault.
#   check_arm_cases.sh SENDER DECODER DECODED CONSOLE
set -uo pipefail
source "$(dirname "$0")/case_checks.sh" "$@"

wiring=gpiochip0:0,1,2
inverted=gpiochip0:0,1,!2
empty_frame='fault bit=0 write=2 "0 clock pulses under the enable line; a frame has 17 (a leading 0 and 16 bits)"'

writes_of() { segment "$1" | sed -n 's/^@@writes//p'; }
start_of() { segment "$1" | sed -n 's/^@@start //p'; }

# NAME WIRING FIRST-CHANGES FIRST-DECODED ARGUMENTS...: the wire's changes and the chip's frames
# for the command ARGUMENTS..., after FIRST-CHANGES and FIRST-DECODED (lines of their own).
check_frames() {
    local name=$1 lines=$2 first=$3 first_decoded=$4
    shift 4
    local predicted
    predicted=$first$("$sender" --trace "$@" | "$decoder" --bus-writes "$lines")
    if [[ "$(writes_of "$name")" == "$predicted" ]]; then
        pass "$name: the wire saw exactly the $(wc -w <<< "$predicted") predicted line changes"
    else
        miss "$name: the wire saw"$'\n'"   $(writes_of "$name")"$'\n'"  where"$'\n'"   $predicted"$'\n'"  was due"
    fi
    check_decoded "$name" "$first_decoded$("$sender" --simulate "$@")"
    check_ends_idle "$name"
}

check_starts_idle() {  # NAME
    if [[ "$(start_of "$1")" == "clock=0 data=0 enable=0" ]]; then
        pass "$1: the lines are idle before the first frame"
    else
        miss "$1: the lines stand at $(start_of "$1") before the first frame"
    fi
}

for name in "${frame_names[@]}" by-label held active-low-again; do
    check_starts_idle "$name"
done
for name in "${frame_names[@]}" by-label held-first active-low-first active-low-again; do
    check_status "$name" 0
done
for frame_case in "${frame_cases[@]}"; do
    read -ra arguments <<< "$frame_case"
    check_frames "${arguments[0]}" "$wiring" "" "" "${arguments[@]:1}"
done
check_message first-of-two "sent to gpiochip0: clock 0, data 1, enable 2"
check_frames by-label "$wiring" "" "" --ratio 10800
check_message by-label "sent to 9030000.pl061: clock 0, data 1, enable 2"

# Through an inverter on enable: the wire was left low by the cases before, which the chip
# behind the inverter sees as an open frame; the request drives the wire high (enable idle)
# and sends nothing else, then each frame is the predicted one with enable inverted.
if [[ "$(start_of active-low-first)" == "clock=0 data=0 enable=1" ]]; then
    pass "active-low-first: behind the inverter the low wire holds enable open before the request"
else
    miss "active-low-first: the lines stand at $(start_of active-low-first) before the request"
fi
check_frames active-low-first "$inverted" " 2:1" "$empty_frame"$'\n' --ratio 9820
check_frames active-low-again "$inverted" "" "" --ratio 10800

check_status chip arm,pl061  # gpiochip0 is the board's PL061

# The second sender is refused while the first holds the lines, and names the holder as the
# kernel reports it; the first's frames come through whole.
check_status held-seen yes
check_frames held "$wiring" "" "" --delay 1000 --ratio 9820 --word-b 1111110111110101
check_status held-second 1
check_message held-second "gpiochip0 [9030000.pl061]: line 0 (the clock line): Device or resource busy, held by \"saa1057\". Another program or a driver has this line"

check_silent not-in-gpio
check_status not-in-gpio 1
check_message not-in-gpio "/dev/gpiochip0: Permission denied. Your user may not use this GPIO chip (Debian gives it to root only). The udev rule 60-saa1057-gpio.rules that comes with this tool gives it to the user at the machine's screen and to the group plugdev"

check_silent no-such-chip
check_status no-such-chip 1
check_message no-such-chip "/dev/gpiochip7: No such file or directory. There is no such GPIO chip; the chips here: gpiochip0 [9030000.pl061]."

for name in no-such-line no-such-name; do
    check_silent "$name"
    check_status "$name" 1
done
check_message no-such-line "gpiochip0 [9030000.pl061]: no line 8 for the enable line. This chip has 8 lines: give an offset from 0 to 7 or a line name."
check_message no-such-name "gpiochip0 [9030000.pl061]: no line named \"GPIO17\" for the clock line. Give an offset from 0 to 7 or a name of one of its lines."

report_failures "the emulated ARM board's GPIO lines"

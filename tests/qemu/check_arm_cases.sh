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

for name in "${frame_names[@]}" by-label held active-low-again; do
    check_starts_idle "$name"
done
for name in "${frame_names[@]}" by-label held-first active-low-first active-low-again; do
    check_status "$name" 0
done
# The PL061 has no pulls (the kernel leaves the bias asked for aside), and its trace none.
check_gpio_frames "$wiring"
check_message first-of-two "sent to gpiochip0: clock 0, data 1, enable 2"
check_message by-label "sent to 9030000.pl061: clock 0, data 1, enable 2"
check_inverted_enable "$inverted" 2:1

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

check_silent serial-line
check_status serial-line 1
check_message serial-line "/dev/ttyAMA0: not a GPIO chip but a device of the kernel's tty subsystem; it was not opened. Give a GPIO chip"

check_silent no-such-chip
check_status no-such-chip 1
check_message no-such-chip "/dev/gpiochip7: No such file or directory. There is no such GPIO chip; the chips here: gpiochip0 [9030000.pl061]."

for name in no-such-line no-such-name; do
    check_silent "$name"
    check_status "$name" 1
done
check_message no-such-line "gpiochip0 [9030000.pl061]: no line 8 for the enable line. This chip has 8 lines: give an offset from 0 to 7 or a line name."
check_message no-such-name "gpiochip0 [9030000.pl061]: no line named \"GPIO17\" for the clock line. Give an offset from 0 to 7 or a name of one of its lines."

check_silent driver-held
check_status driver-held 1
check_message driver-held "gpiochip0 [9030000.pl061]: line 3 (the enable line): Device or resource busy, held by \"GPIO Key Poweroff\". Another program or a driver has this line"

report_failures "the emulated ARM board's GPIO lines"

#!/usr/bin/env bash
# Checks the cases of one boot of the Raspberry Pi: the pin changes on the wire against what
# `saa1057-send --trace` predicts for the same command, the frames the virtual chip decoded
# from them against `--simulate`, the lines idle before, between and after the commands, and the
# pulls the kernel set for them.
#   check_pi_cases.sh SENDER DECODER DECODED CONSOLE
set -uo pipefail
source "$(dirname "$0")/case_checks.sh" "$@"

wiring=gpiochip0:17,27,22
inverted=gpiochip0:17,27,!22

for name in "${frame_names[@]}" by-label active-low-again; do
    check_starts_idle "$name"
done
for name in "${frame_names[@]}" by-label active-low-first active-low-again; do
    check_status "$name" 0
done
check_status chip brcm,bcm2835-gpio

check_status watchdog-there /dev/watchdog
check_silent watchdog
check_status watchdog 1
check_message watchdog "/dev/watchdog: not a GPIO chip but a device of the kernel's misc subsystem; it was not opened."

# Released, the Pi's lines are inputs: the pulls set at each request hold them idle between the
# runs. Behind the inverter the pull-up takes the wire high at the request, before the line is
# an output.
check_gpio_frames "$wiring" " 17:down 27:down 22:down"
check_message first-of-two "sent to gpiochip0: clock GPIO17, data GPIO27, enable GPIO22"
check_message by-label "sent to pinctrl-bcm2835: clock GPIO17, data GPIO27, enable GPIO22"
check_inverted_enable "$inverted" 22:1 " 17:down 27:down 22:up"

report_failures "the emulated Raspberry Pi's GPIO lines"

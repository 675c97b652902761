#!/bin/busybox sh
# The emulated Raspberry Pi's first process: runs the cases on the Pi's own GPIO controller
# (gpiochip0, pinctrl-bcm2835) through the README's wiring, by the lines' names. Each case that
# drives lines names its wiring on the console by offset ("@@gpio ..."), so that the trace's
# pin changes can be decoded. The board does not power off: the last mark ends the run.
. /lib/guest_cases.sh

wiring=gpiochip0:17,27,22
inverted=gpiochip0:17,27,!22
named=gpiochip0:GPIO17,GPIO27,GPIO22

echo "@@status chip $(cat /sys/bus/gpio/devices/gpiochip0/of_node/compatible 2>/dev/null | tr '\0' ' ')"
# The board's watchdog given as the chip: opened, it would reboot the board seconds after the
# sender closed it (QEMU, told -no-reboot, would end: the cases after this one show it did not).
mark watchdog
insmod /lib/modules/bcm2835_wdt.ko || echo "@@out watchdog insmod bcm2835_wdt failed"
echo "@@status watchdog-there $(ls /dev/watchdog 2>&1)"
run_marked watchdog $send --gpio /dev/watchdog:0,1,2 --ratio 9820

while read -r name arguments; do
    on_lines $name $wiring $named $arguments < /dev/null
done < /lib/frame_cases
on_lines by-label $wiring pinctrl-bcm2835:GPIO17,GPIO27,GPIO22 --ratio 10800

# Through an inverter on enable: the cases before left the wire low, which the chip behind the
# inverter sees as an open frame; from the request on, and between the runs, it is held high.
on_lines active-low-first $inverted gpiochip0:GPIO17,GPIO27,!GPIO22 --ratio 9820
on_lines active-low-again $inverted gpiochip0:GPIO17,GPIO27,!GPIO22 --ratio 10800

mark done

#!/bin/busybox sh
# The emulated ARM board's first process: runs the cases on the board's PL061 GPIO chip
# (gpiochip0; line 3 is the board's power button, which only the case driver-held asks for).
# Each case that drives lines names its wiring on the console ("@@gpio ..."), so the trace's
# line changes can be decoded.
. /lib/guest_cases.sh
mount -t debugfs debugfs /sys/kernel/debug  # where the kernel lists the held lines

wiring=gpiochip0:0,1,2
inverted=gpiochip0:0,1,!2

echo "@@status chip $(cat /sys/bus/gpio/devices/gpiochip0/of_node/compatible 2>/dev/null | tr '\0' ' ')"
while read -r name arguments; do
    on_lines $name $wiring $wiring $arguments < /dev/null
done < /lib/frame_cases
on_lines by-label $wiring 9030000.pl061:0,1,2 --ratio 10800

# Two senders at once: the first runs at the lowest priority beside this loop, which checks
# the kernel's list of held lines (debugfs names the consumer) until the first holds them, and
# stops it there; the second starts then. A first that ends (or turns zombie) ends the loop.
mark held $wiring
sh -c 'renice -n 19 -p $$ > /dev/null && exec "$@"' first $send --gpio $wiring --delay 1000 \
    --ratio 9820 --word-b 1111110111110101 > /tmp/first 2>&1 &
first=$!
held=
while [ -z "$held" ] && read -r state < /proc/$first/stat 2> /dev/null; do
    case $state in *") Z "*) break ;; esac
    while read -r line; do
        case $line in *saa1057*) held=yes ;; esac
    done < /sys/kernel/debug/gpio
done
[ -n "$held" ] && kill -STOP $first
echo "@@status held-seen ${held:-no}"
run_marked held-second $send --gpio $wiring --ratio 10800
kill -CONT $first
wait $first
report held-first $? /tmp/first

# An ordinary user outside the group plugdev, with the node as the udev rule leaves it.
echo 'plugdev:x:46:' >> /etc/group
chown root:plugdev /dev/gpiochip0
chmod 660 /dev/gpiochip0
mark not-in-gpio $wiring
run_marked not-in-gpio su -s /bin/sh bench -c "$send --gpio $wiring --ratio 9820"
chmod 600 /dev/gpiochip0

# The console's serial line given as the chip: refused before it is opened.
mark serial-line $wiring
run_marked serial-line $send --gpio /dev/ttyAMA0:0,1,2 --ratio 9820

mark no-such-chip $wiring
run_marked no-such-chip $send --gpio gpiochip7:0,1,2 --ratio 9820

# Lines the chip lacks, by offset and by name (the PL061 names none of its lines).
mark no-such-line $wiring
run_marked no-such-line $send --gpio gpiochip0:0,1,8 --ratio 9820
mark no-such-name $wiring
run_marked no-such-name $send --gpio gpiochip0:GPIO17,1,2 --ratio 9820

# A line held by a kernel driver: line 3 is the power button once gpio-keys is loaded.
mark driver-held $wiring
insmod /lib/modules/gpio_keys.ko || echo "@@out driver-held insmod gpio_keys failed"
run_marked driver-held $send --gpio gpiochip0:0,1,3 --ratio 9820

# An interface circuit that inverts enable: the first request turns the wire around
# (the cases before left it low); last, since it leaves the wire high.
on_lines active-low-first $inverted $inverted --ratio 9820
on_lines active-low-again $inverted $inverted --ratio 10800

mark done
poweroff -f

#!/bin/busybox sh
# The emulated ARM board's first process: runs the cases on the board's PL061 GPIO chip
# (gpiochip0; line 3 is the board's power button and stays alone). Each case that drives lines
# names its wiring on the console ("@@gpio ..."), so the trace's line changes can be decoded.
/bin/busybox --install -s /bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
mount -t debugfs debugfs /sys/kernel/debug

. /lib/guest_cases.sh

wiring=gpiochip0:0,1,2
inverted=gpiochip0:0,1,!2

on_lines() {  # NAME WIRING ARGUMENTS...
    name=$1
    lines=$2
    shift 2
    mark "$name"
    echo "@@gpio $lines"
    run_marked "$name" $send --gpio "$lines" "$@"
}

run_marked() {  # NAME COMMAND...: run, after the mark
    name=$1
    shift
    "$@" > /tmp/out 2>&1
    report "$name" $? /tmp/out
}

echo "@@status chip $(cat /sys/bus/gpio/devices/gpiochip0/of_node/compatible 2>/dev/null | tr '\0' ' ')"
on_lines lowest $wiring --ratio 7370
on_lines highest $wiring --ratio 13070
on_lines middle $wiring --mhz 108
on_lines word-b $wiring --word-b 1111110111110101
on_lines first-of-two $wiring --ratio 9820
on_lines second-of-two $wiring --current 2.3
on_lines by-label 9030000.pl061:0,1,2 --ratio 10800

# Two senders at once: the first is let run in short steps, stopped between them, until the
# kernel lists its lines as held (debugfs names the consumer); the second starts then.
mark held
echo "@@gpio $wiring"
$send --gpio $wiring --delay 1000 --ratio 9820 --word-b 1111110111110101 > /tmp/first 2>&1 &
first=$!
held=
while [ -z "$held" ] && [ -d /proc/$first ]; do
    kill -STOP $first 2> /dev/null
    while read -r line; do
        case $line in *saa1057*) held=yes ;; esac
    done < /sys/kernel/debug/gpio
    [ -n "$held" ] || kill -CONT $first 2> /dev/null
done
echo "@@status held-seen ${held:-no}"
run_marked held-second $send --gpio $wiring --ratio 10800
kill -CONT $first
wait $first
report held-first $? /tmp/first

# An ordinary user outside the gpio group, with the node as the udev rule leaves it.
echo 'gpio:x:997:' >> /etc/group
chown root:gpio /dev/gpiochip0
chmod 660 /dev/gpiochip0
mark not-in-gpio
echo "@@gpio $wiring"
run_marked not-in-gpio su -s /bin/sh bench -c "$send --gpio $wiring --ratio 9820"
chmod 600 /dev/gpiochip0

mark no-such-chip
echo "@@gpio $wiring"
run_marked no-such-chip $send --gpio gpiochip7:0,1,2 --ratio 9820

# An interface circuit that inverts enable: the first request turns the wire around
# (the cases before left it low); last, since it leaves the wire high.
on_lines active-low-first $inverted --ratio 9820
on_lines active-low-again $inverted --ratio 10800

mark done
poweroff -f

#!/bin/busybox sh
# The emulated PC's first process for the serial port: its second 16550 (ttyS1) or a USB FTDI
# adapter (ttyUSB0), as /lib/serial_kind says, driven by saa1057-send --serial; the console is
# ttyS0. Marks each case's wiring for the decoder as "serial:CLOCK,DATA,ENABLE" with DTR, RTS
# and TXD as lines 0, 1 and 2.

. /lib/guest_cases.sh

read -r kind < /lib/serial_kind
port=/dev/ttyS1
if [ "$kind" = ftdi ]; then
    port=/dev/ttyUSB0
    for module in usb-common usbcore uhci-hcd usbserial ftdi_sio; do
        insmod /lib/modules/$module.ko || echo "@@out modules insmod $module failed"
    done
    tries=0
    until [ -e $port ] || [ $tries -gt 50 ]; do sleep 0.1; tries=$((tries + 1)); done
    echo "@@status adapter $(ls $port 2>&1)"
fi
offsets() { echo "serial:$(echo "$1" | sed 's/DTR/0/g; s/RTS/1/g; s/TXD/2/g')"; }

on_serial() {  # NAME MAPPING ARGUMENTS...
    name=$1 mapping=$2
    shift 2
    mark "$name" "$(offsets "$mapping")"
    run_marked "$name" $send --serial "$port:$mapping" "$@"
}

# What is no serial port is refused by name, before anything opens it.
run console $send --serial /dev/console --ratio 9820
run virtual-terminal $send --serial /dev/tty1 --ratio 9820
run pty-multiplexer $send --serial /dev/ptmx --ratio 9820
run unsafe-mapping $send --serial $port:TXD,RTS,DTR --ratio 9820

default='!TXD,!RTS,!DTR'
while read -r name arguments; do
    on_serial $name "$default" $arguments < /dev/null
done < /lib/frame_cases
on_serial plain-lines DTR,RTS,TXD $two_frames
on_serial mixed-lines 'TXD,!DTR,!RTS' $two_frames
on_serial default-again "$default" --ratio 9820

# Two senders at once: the second, an ordinary user as the port's users are (root passes
# TIOCEXCL), starts while the first holds the port and is stopped there.
chmod 666 $port
mark two-at-once "$(offsets "$default")"
$send --serial $port $two_frames > /tmp/first 2>&1 &
first=$!
until [ ! -d /proc/$first ] || { read -r held < /proc/locks && [ -n "$held" ]; }; do :; done
kill -STOP $first
su -s /bin/sh bench -c "$send --serial $port --ratio 10800" > /tmp/second 2>&1
report two-at-once-second $? /tmp/second
kill -CONT $first
wait $first
report two-at-once-first $? /tmp/first

# An ending signal at several points of two frames.
signal_wiring=$(offsets "$default")
for signal in INT TERM; do
    for rounds in 0 40 120 300; do
        send_and_signal signal-$signal-$rounds $signal "spin $rounds" --serial $port $two_frames
    done
done

# For the benchmark page: a hundred frames of word A at the fastest bus speed, timed by the
# guest's clock (the decoder counts their changes; no wiring is marked).
mark timed
started=$(cut -d' ' -f1 /proc/uptime)
$send --serial $port --delay 50 --sweep-ratio 9820:9919:1 > /dev/null 2>&1
echo "@@status timed $started $(cut -d' ' -f1 /proc/uptime)"

# The adapter pulled out during a sweep: the host's monitor takes it away at the mark.
if [ "$kind" = ftdi ]; then
    mark pulled "$(offsets "$default")"
    $send --serial $port --sweep-ratio 9820:9860:1 --dwell 200ms > /tmp/out 2>&1 &
    sender=$!
    until [ ! -d /proc/$sender ] || { read -r held < /proc/locks && [ -n "$held" ]; }; do :; done
    sleep 0.5
    echo "@@pull"
    wait $sender
    report pulled $? /tmp/out
    echo "@@status gone $(ls $port 2>&1)"
fi

mark done
poweroff -f

#!/bin/busybox sh
# The emulated PC's first process: loads the parallel-port drivers from the Debian kernel and
# runs the cases (marks and reports as guest_cases.sh writes them).

. /lib/guest_cases.sh

run no-modules $send --ratio 9820

mark load-drivers
for module in parport parport_pc ppdev; do
    insmod /lib/modules/$module.ko || echo "@@out load-drivers insmod $module failed"
done
echo "@@status load-drivers $(ls /dev/parport0 2>&1)"

run misspelt $send --port /dev/parportt0 --ratio 9820
run serial-line $send --port /dev/ttyS0 --ratio 9820
while read -r name arguments; do
    run $name $send $arguments < /dev/null
done < /lib/frame_cases

# Two senders at once: the second starts while the first holds the port (its lock is in
# /proc/locks) and is stopped there, so the two surely overlap.
mark two-at-once
$send --delay 1000 --ratio 9820 --word-b 1111110111110101 > /tmp/first 2>&1 &
first=$!
until [ ! -d /proc/$first ] || { read -r held < /proc/locks && [ -n "$held" ]; }; do :; done
kill -STOP $first
$send --ratio 10800 > /tmp/second 2>&1
report two-at-once-second $? /tmp/second
kill -CONT $first
wait $first
report two-at-once-first $? /tmp/first

# An ending signal at several points of two frames: a killer waits until the sender holds the
# port (its lock, with its pid, is in /proc/locks), spins some shell rounds, then signals it.
# The sender runs in the foreground: a background job would start with SIGINT and SIGQUIT
# ignored.
ulimit -c 0
for signal in INT TERM HUP QUIT; do
    for rounds in 0 40 120 300 700; do
        name=signal-$signal-$rounds
        mark "$name"
        (
            pid=
            until [ -n "$pid" ] || [ -e /tmp/sent ]; do read -r _ _ _ _ pid _ < /proc/locks; done
            i=0
            while [ $i -lt $rounds ]; do i=$((i + 1)); done
            [ -z "$pid" ] || kill -$signal "$pid" 2> /dev/null
        ) &
        $send --delay 1000 --ratio 9820 --word-b 1111110111110101 > /tmp/out 2>&1
        report "$name" $? /tmp/out
        touch /tmp/sent  # a killer that never saw the sender stops looking
        wait
        rm -f /tmp/sent
    done
done

# SIGINT at three points of a sweep of six frames at the slowest bus speed: as soon as the
# sender holds the port, and a little and a while later (each frame lasts about 6 ms, each dwell
# 20 ms).
for pause in 0 0.05 0.1; do
    name=sweep-INT-$pause
    mark "$name"
    (
        pid=
        until [ -n "$pid" ] || [ -e /tmp/sent ]; do read -r _ _ _ _ pid _ < /proc/locks; done
        sleep $pause
        [ -z "$pid" ] || kill -INT "$pid" 2> /dev/null
    ) &
    $send --delay 1000 --sweep-ratio 9820:9825:1 --dwell 20ms > /tmp/out 2>&1
    report "$name" $? /tmp/out
    touch /tmp/sent
    wait
    rm -f /tmp/sent
done

# An ordinary user outside the lp group, with the node as udev would leave it.
chown root:lp /dev/parport0
chmod 660 /dev/parport0
run not-in-lp su -s /bin/sh bench -c "$send --ratio 9820"

mark done
poweroff -f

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

# The port under a name with an escape sequence (a link to it): sent, and the success line
# shows the name by the quoting rule.
ln -s /dev/parport0 "/tmp/$(printf 'p\033[31mort')"
run odd-name $send --port "/tmp/$(printf 'p\033[31mort')" --ratio 9820 < /dev/null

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

# An ending signal at several points of two frames: /lib/signal_cases lists SIGNAL STATUS ROUNDS...
ulimit -c 0
while read -r signal _ rounds_list <&3; do
    for rounds in $rounds_list; do
        send_and_signal signal-$signal-$rounds $signal "spin $rounds"
    done
done 3< /lib/signal_cases

# SIGINT at three points of a sweep of six frames at the slowest bus speed: as soon as the
# sender holds the port, and a little and a while later (each frame lasts about 6 ms, each dwell
# 20 ms).
for pause in 0 0.05 0.1; do
    send_and_signal sweep-INT-$pause INT "sleep $pause" --delay 1000 --sweep-ratio 9820:9825:1 --dwell 20ms
done

# A signal that cannot be held leaves the lines where the frame was (the clock may be high
# under an open frame); the next sender brings them back as a frame ends.
send_and_signal killed KILL "spin 120"
run after-killed $send --ratio 9820 < /dev/null

# Another program holds the port (a claim, as another driver or a printing program would), so
# the sender waits for it; a signal that cuts the wait short must leave the kernel's list of
# waiters sound for the holder's release. A stop and continue (Ctrl+Z and fg), then an alarm,
# both at 0.5 s into the wait; and a hang-up that the sender ignores, as under nohup, which
# must not cut the wait at all.
mark holder-claims
/bin/port-holder > /tmp/holder 2>&1 &
holder=$!
until [ -s /tmp/holder ] || [ ! -d /proc/$holder ]; do :; done
for how in STOP ALRM HUP; do
    mark "claim-cut-by-$how"
    if [ $how = HUP ]; then
        (trap '' HUP; exec $send --ratio 9820 > /tmp/out 2>&1) &
    else
        $send --ratio 9820 > /tmp/out 2>&1 &
    fi
    sender=$!
    # Its lock is taken right before the claim (the holder takes none).
    until [ ! -d /proc/$sender ] || { read -r held < /proc/locks && [ -n "$held" ]; }; do :; done
    sleep 0.5
    kill -$how $sender
    if [ $how = STOP ]; then
        until grep -q '^State:.*stopped' /proc/$sender/status 2> /dev/null || [ ! -d /proc/$sender ]; do :; done
        kill -CONT $sender
    fi
    wait $sender
    report "claim-cut-by-$how" $? /tmp/out
done
mark holder-releases
kill -TERM $holder
wait $holder
report holder-releases $? /tmp/holder
# The kernel's own report of a fault (its console is quiet): the count, and the lines that say what.
dmesg > /tmp/kernel
grep -e 'BUG:' -e 'Oops' -e 'RIP:' /tmp/kernel > /tmp/faults
report kernel-faults "$(grep -c . /tmp/faults)" /tmp/faults

# An ordinary user outside the lp group, with the node as udev would leave it.
chown root:lp /dev/parport0
chmod 660 /dev/parport0
run not-in-lp su -s /bin/sh bench -c "$send --ratio 9820"

mark done
poweroff -f

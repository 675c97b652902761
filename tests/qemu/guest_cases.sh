# What the emulated machines' first processes share, sourced from /lib/guest_cases.sh: the
# system's own file systems, and the marks and reports. Every case starts with a mark on the
# console, which QEMU's trace holds in order with the bus's writes; results go to the console as
# "@@status" and "@@out". /lib/frame_cases lists the frames both machines send, NAME ARGUMENTS...
/bin/busybox --install -s /bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev

send=/bin/saa1057-send

# The characters the serial ports have put on their wires so far (the serial core counts them
# as the driver writes them to the UART, which is when QEMU's trace gets them).
sent_to_uarts() {
    cat /proc/tty/driver/* 2> /dev/null | awk '{ for (i = 1; i <= NF; i++) if ($i ~ /^tx:/) n += substr($i, 4) } END { print n + 0 }'
}

mark() {  # NAME [WIRING]: WIRING, as --gpio reads it, is what the case's line changes mean
    text="@@case $1"
    [ -z "$2" ] || text="$text
@@gpio $2"
    before=$(sent_to_uarts)
    echo "$text"
    # The console drains by interrupt: the case's writes wait until the mark is in the trace,
    # its characters and a carriage return a line sent, and the UART quiet (what was still
    # queued before the mark went first). Bounded, for a machine that no longer answers.
    lines=$(echo "$text" | wc -l)
    due=$((before + ${#text} + 1 + lines))
    waited=0 last=-1
    while [ $waited -lt 500 ]; do
        now=$(sent_to_uarts)
        [ "$now" -ge $due ] && [ "$now" -eq "$last" ] && break
        last=$now waited=$((waited + 1))
        sleep 0.02
    done
}

report() {  # NAME STATUS OUTPUT-FILE
    echo "@@status $1 $2"
    sed "s/^/@@out $1 /" "$3"
}

run_marked() {  # NAME COMMAND...: run, after the mark
    name=$1
    shift
    "$@" > /tmp/out 2>&1
    report "$name" $? /tmp/out
}

run() {  # NAME COMMAND...
    mark "$1"
    run_marked "$@"
}

on_lines() {  # NAME WIRING GIVEN ARGUMENTS...: marks WIRING, sends with --gpio GIVEN
    name=$1
    lines=$2
    given=$3
    shift 3
    mark "$name" "$lines"
    run_marked "$name" $send --gpio "$given" "$@"
}

# Two frames at the slowest bus speed, for the cases that cut into them.
two_frames="--delay 1000 --ratio 9820 --word-b 1111110111110101"

# A signal during the frames: a killer waits until the sender holds the port (its lock, with
# its pid, is in /proc/locks), pauses (shell rounds, a sleep), then signals it. The sender runs in the
# foreground: a background job would start with SIGINT and SIGQUIT ignored.
send_and_signal() {  # NAME SIGNAL PAUSE [ARGUMENTS...]: PAUSE runs between the lock and the signal
    name=$1 signal=$2 pause=$3
    shift 3
    [ $# -gt 0 ] || set -- $two_frames
    mark "$name" "${signal_wiring:-}"  # the wiring of a port whose lines the decoder maps
    (
        pid=
        until [ -n "$pid" ] || [ -e /tmp/sent ]; do read -r _ _ _ _ pid _ < /proc/locks; done
        $pause
        [ -z "$pid" ] || kill -$signal "$pid" 2> /dev/null
    ) &
    $send "$@" > /tmp/out 2>&1
    report "$name" $? /tmp/out
    touch /tmp/sent  # a killer that never saw the sender stops looking
    wait
    rm -f /tmp/sent
}

spin() {  # ROUNDS of the shell's own loop
    i=0
    while [ $i -lt $1 ]; do i=$((i + 1)); done
}


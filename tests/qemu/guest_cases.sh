# What the emulated machines' first processes share, sourced from /lib/guest_cases.sh: the
# system's own file systems, and the marks and reports. Every case starts with a mark on the
# console, which QEMU's trace holds in order with the bus's writes; results go to the console as
# "@@status" and "@@out". /lib/frame_cases lists the frames both machines send, NAME ARGUMENTS...
/bin/busybox --install -s /bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev

send=/bin/saa1057-send

mark() {  # NAME [WIRING]: WIRING, as --gpio reads it, is what the case's line changes mean
    echo "@@case $1"
    [ -z "$2" ] || echo "@@gpio $2"
    sleep 0.3  # the console drains by interrupt: let the mark reach the trace before any write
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

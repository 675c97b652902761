#!/usr/bin/env bash
# Checks the cases of one boot: the frames the virtual chip decoded from the port's registers
# against what `saa1057-send --simulate` predicts for the same command, the lines idle after
# every command, and the message of each fault.
#   check_cases.sh SENDER DECODER DECODED CONSOLE
set -uo pipefail
source "$(dirname "$0")/case_checks.sh" "$@"

# The driver's own writes: loading it leaves control bit 0 at 0 (the enable line at its frame
# level) and toggles the data register under it; every claim writes the control register again
# with bit 0 at 0. The sender's idle writes right after the claim (clock and data low, then the
# enable line, as a frame ends) must close all that before its first frame opens, or the chip
# would count the driver's pulses, or a clock left high, into that frame.
if has "$(ending load-drivers)" "enable=1"; then
    echo "note the drivers left the enable line at its frame level after loading: $(ending load-drivers)"
fi

bus_writes() {  # ARGUMENTS...: the writes --trace predicts, as the bus lines see them
    "$sender" --trace "$@" | "$decoder" --bus-writes
}

check_frames() {  # NAME ARGUMENTS...
    local name=$1
    shift
    local writes predicted claims
    writes=$(segment "$name" | grep '^@@writes' | sed 's/^@@writes//')
    predicted=$(bus_writes "$@")
    if [[ "$writes" =~ ^((\ C0)+)\ D0\ C1(.*)$ && "${BASH_REMATCH[3]}" == "$predicted" ]]; then
        claims=$(($(wc -w <<< "${BASH_REMATCH[1]}")))
        pass "$name: the claim wrote control bit 0 = 0 ($claims write(s)), the idle writes followed (data, then control), then exactly the predicted $(wc -w <<< "$predicted") writes"
    else
        miss "$name: the port saw the writes"$'\n'"    $writes"$'\n'"  where the claim, the idle writes D0 C1 and then"$'\n'"    $predicted"$'\n'"  were due"
        claims=1
    fi

    # The chip: the claim's short enable pulse holds no clock pulse and loads nothing; then
    # each frame whole, with its 17 pulses.
    check_decoded "$name" "fault bit=0 write=$((claims + 2)) \"0 clock pulses under the enable line; a frame has 17 (a leading 0 and 16 bits)\""$'\n'"$("$sender" --simulate "$@")"
    check_ends_idle "$name"
}

check_silent no-modules
check_status no-modules 1
check_message no-modules "/dev/parport0: No such file or directory. The parallel-port drivers are not loaded"

if [[ "$(status load-drivers)" == "/dev/parport0" ]]; then pass "load-drivers: /dev/parport0 is there"; else miss "load-drivers: $(status load-drivers)"; fi

check_silent misspelt
check_status misspelt 1
check_message misspelt "/dev/parportt0: no such device: check the name (ls /dev/parport*). This machine has /dev/parport0."
check_silent serial-line
check_status serial-line 1
check_message serial-line "/dev/ttyS0: not a parallel-port device. Give a ppdev device such as /dev/parport0 (ls /dev/parport*)."

for frame_case in "${frame_cases[@]}"; do
    read -ra arguments <<< "$frame_case"
    check_frames "${arguments[@]}"
done
check_status lowest 0

check_frames odd-name --ratio 9820
check_message odd-name 'sent to "/tmp/p\x1B[31mort"'
check_frames two-at-once --delay 1000 --ratio 9820 --word-b 1111110111110101
check_status two-at-once-first 0
check_status two-at-once-second 1
check_message two-at-once-second "/dev/parport0: in use. Another program is using this port"

two_frames=(--ratio 9820 --word-b 1111110111110101)
# The signals the guest sent, SIGNAL STATUS-WHEN-SIGNALLED ROUNDS... a line.
while read -r signal signalled rounds_list <&3; do
    for rounds in $rounds_list; do
        check_signalled "signal-$signal-$rounds" "$signalled" "" "${two_frames[@]}"
    done
done 3< "$(dirname "$0")/signal_cases"
# A sweep stopped by SIGINT also names the last step the chip took.
for pause in 0 0.05 0.1; do
    check_signalled "sweep-INT-$pause" 130 "saa1057-send: stopped by SIGINT after step @FRAMES@ of 6 (" \
        --sweep-ratio 9820:9825:1
done

# Killed mid-frame, the sender left the lines as they were; the next one idled them in the
# bus's order (checked with its frames).
echo "note killed (status $(status killed)) left the lines at: $(ending killed)"
check_status killed 137
check_frames after-killed --ratio 9820

# A wait for a port another program holds, cut short by a stop and continue or by an alarm:
# the sender still gives up at the limit, writing nothing, and the holder's release then
# finds the kernel's list of waiters sound. An ignored hang-up leaves the wait to its limit.
for how in STOP ALRM HUP; do
    check_silent "claim-cut-by-$how"
    check_status "claim-cut-by-$how" 1
    check_message "claim-cut-by-$how" "/dev/parport0: the port was not granted within 2 s."
done
check_status holder-releases 0
check_message holder-releases "released"
check_status kernel-faults 0

check_silent not-in-lp
check_status not-in-lp 1
check_message not-in-lp "/dev/parport0: Permission denied. Your user may not use this port"

report_failures "the emulated PC's parallel port"

# The checks the emulated machines share, sourced by their check scripts with the scripts'
# arguments: SENDER DECODER DECODED CONSOLE. They read the decoder's output ($decoded) and the
# guest's console ($console); each check prints one line, and $failures counts the misses.
sender=$1
decoder=$2
decoded=$3
console=$4
failures=0

# The frames both machines send, NAME ARGUMENTS... a line.
mapfile -t frame_cases < "$(dirname "${BASH_SOURCE[0]}")/frame_cases"
frame_names=("${frame_cases[@]%% *}")

segment() { awk -v name="$1" '$0 == "@@case " name {on = 1; next} /^@@end / {on = 0} on' "$decoded"; }
ending() { grep "^@@end $1 " "$decoded"; }
status() { awk -v name="$1" '$1 == "@@status" && $2 == name {print $3}' "$console" | tr -d '\r'; }
output() { awk -v name="$1" '$1 == "@@out" && $2 == name {$1 = ""; $2 = ""; print substr($0, 3)}' "$console" | tr -d '\r'; }

# Searched as strings, never as "producer | grep -q": with pipefail a producer cut off by SIGPIPE
# would turn a pass into a miss by chance.
has() { [[ "$1" == *"$2"* ]]; }  # TEXT PART

pass() { echo "ok   $*"; }
miss() { echo "FAIL $*"; failures=$((failures + 1)); }

check_status() {  # NAME STATUS
    if [[ "$(status "$1")" == "$2" ]]; then pass "$1: exit status $2"; else miss "$1: exit status $(status "$1"), $2 expected"; fi
}

check_message() {  # NAME TEXT
    if has "$(output "$1")" "$2"; then pass "$1: says \"$2\""; else miss "$1: does not say \"$2\": $(output "$1")"; fi
}

check_silent() {  # NAME: not one write reached the bus
    if has "$(ending "$1")" " writes=0 "; then pass "$1: nothing written"; else miss "$1: wrote to the bus: $(ending "$1")"; fi
}

# Where the lines rest once a sender has ended: idle, unless the port's driver moves one at
# its close (a serial port's break, which the 8250 turns off).
resting_levels="clock=0 data=0 enable=0"

check_ends_idle() {  # NAME [LEVELS]
    local levels=${2:-clock=0 data=0 enable=0}
    if has "$(ending "$1")" "$levels"; then
        pass "$1: the lines end at $levels"
    else
        miss "$1: the lines do not end at $levels: $(ending "$1")"
    fi
}

check_decoded() {  # NAME EXPECTED: what the chip made of the case's writes, line by line
    local actual
    actual=$(segment "$1" | grep -v '^@@')
    if [[ "$actual" == "$2" ]]; then
        pass "$1: the chip took $(grep -c '^[AB] ' <<< "$2") frame(s) whole: $(grep '^[AB] ' <<< "$2" | tr '\n' ' ' | cut -c1-80)"
    else
        miss "$1: the chip decoded"$'\n'"$actual"$'\n'"  where"$'\n'"$2"$'\n'"  was due"
    fi
}

# For the GPIO boards: a case's line changes on the wire, the levels at its start, the pulls set.
# What the chip makes of a frame closed before any clock pulse: a request that turns the wire
# of an inverted enable around closes the frame the low wire had held open.
empty_frame='fault bit=0 write=2 "0 clock pulses under the enable line; a frame has 17 (a leading 0 and 16 bits)"'
writes_of() { segment "$1" | sed -n 's/^@@writes//p'; }
start_of() { segment "$1" | sed -n 's/^@@start //p'; }
pulls_of() { segment "$1" | sed -n 's/^@@pulls//p'; }

# NAME WIRING FIRST-CHANGES FIRST-DECODED ARGUMENTS...: the wire's changes and the chip's frames
# for the command ARGUMENTS..., after FIRST-CHANGES and FIRST-DECODED (lines of their own).
check_frames() {
    local name=$1 lines=$2 first=$3 first_decoded=$4
    shift 4
    local predicted
    predicted=$first$("$sender" --trace "$@" | "$decoder" --bus-writes "$lines")
    if [[ "$(writes_of "$name")" == "$predicted" ]]; then
        pass "$name: the wire saw exactly the $(wc -w <<< "$predicted") predicted line changes"
    else
        miss "$name: the wire saw"$'\n'"   $(writes_of "$name")"$'\n'"  where"$'\n'"   $predicted"$'\n'"  was due"
    fi
    check_decoded "$name" "$first_decoded$("$sender" --simulate "$@")"
    check_ends_idle "$name"
}

check_starts_idle() {  # NAME
    if [[ "$(start_of "$1")" == "clock=0 data=0 enable=0" ]]; then
        pass "$1: the lines are idle before the first frame"
    else
        miss "$1: the lines stand at $(start_of "$1") before the first frame"
    fi
}

check_pulls() {  # NAME PULLS: the pulls the case set, in order, as " 17:down 27:down 22:up"
    if [[ "$(pulls_of "$1")" == "$2" ]]; then
        pass "$1: the pulls set were$2"
    else
        miss "$1: the pulls set were \"$(pulls_of "$1")\", \"$2\" expected"
    fi
}

# WIRING [PULLS]: the frames of frame_cases and the case by-label on WIRING, as --gpio reads it,
# each with the pulls PULLS set, where the trace shows pulls.
check_gpio_frames() {
    local frame_case arguments
    for frame_case in "${frame_cases[@]}" "by-label --ratio 10800"; do
        read -ra arguments <<< "$frame_case"
        check_frames "${arguments[0]}" "$1" "" "" "${arguments[@]:1}"
        (($# < 2)) || check_pulls "${arguments[0]}" "$2"
    done
}

# INVERTED TURN [PULLS]: through an inverter on enable (the cases active-low-first and -again). The
# wire was left low by the cases before, which the chip behind the inverter sees as an open
# frame; the request drives the wire high (the change TURN, enable idle) and sends nothing else,
# then each frame is the predicted one with enable inverted, and the wire rests high after it.
check_inverted_enable() {
    if [[ "$(start_of active-low-first)" == "clock=0 data=0 enable=1" ]]; then
        pass "active-low-first: behind the inverter the low wire holds enable open before the request"
    else
        miss "active-low-first: the lines stand at $(start_of active-low-first) before the request"
    fi
    check_frames active-low-first "$1" " $2" "$empty_frame"$'\n' --ratio 9820
    check_frames active-low-again "$1" "" "" --ratio 10800
    if (($# > 2)); then
        check_pulls active-low-first "$3"
        check_pulls active-low-again "$3"
    fi
}

# A signal during the frames of ARGUMENTS: the chip has whole frames only, in order (after the
# claim's pulse), the lines end idle, and the signal ended the sender unless it came after the
# last frame. MESSAGE, unless empty, is what the sender then says; @FRAMES@ in it is the count.
check_signalled() {  # NAME STATUS-WHEN-SIGNALLED MESSAGE ARGUMENTS...
    local name=$1 signalled=$2 message=$3 predicted actual frames
    shift 3
    predicted=$("$sender" --simulate "$@")
    actual=$(segment "$name" | grep -v '^@@' | sed '1{/^fault bit=0 write=[0-9]* "0 clock pulses under/d}')
    frames=$(grep -c . <<< "$actual")
    if [[ -z "$actual" || "$predicted" == "$actual" || "$predicted" == "$actual"$'\n'* ]]; then
        pass "$name: the chip took $frames whole frame(s) in order and nothing else"
    else
        miss "$name: the chip decoded"$'\n'"$actual"$'\n'"  where whole frames of"$'\n'"$predicted"$'\n'"  were due"
    fi
    check_ends_idle "$name" "$resting_levels"
    case "$(status "$name")" in
        "$signalled") pass "$name: ended by the signal (status $signalled) after $frames frame(s)"
                      [[ -z "$message" ]] || check_message "$name" "${message//@FRAMES@/$frames}" ;;
        0) if [[ "$actual" == "$predicted" ]]; then pass "$name: the signal came after the last frame"; else miss "$name: exit status 0 with frames missing"; fi ;;
        *) miss "$name: exit status $(status "$name"), $signalled or 0 expected" ;;
    esac
}
report_failures() {  # MACHINE
    if ((failures)); then
        echo "$failures check(s) failed; the guest's console:"
        grep '^@@' "$console"
        exit 1
    fi
    echo "all cases passed on $1"
}

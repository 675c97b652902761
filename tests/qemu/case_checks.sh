# The checks both emulated machines share, sourced by their check scripts with the scripts'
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

check_ends_idle() {  # NAME
    if has "$(ending "$1")" "clock=0 data=0 enable=0"; then
        pass "$1: the lines end idle"
    else
        miss "$1: the lines do not end idle: $(ending "$1")"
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

report_failures() {  # MACHINE
    if ((failures)); then
        echo "$failures check(s) failed; the guest's console:"
        grep '^@@' "$console"
        exit 1
    fi
    echo "all cases passed on $1"
}

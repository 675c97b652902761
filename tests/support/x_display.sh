# Sourced by every test that needs an X display of its own, or one where nothing listens: the
# numbers come from one range, SAA1057_DISPLAY_FROM (default 300) and the 99 after it, never a
# desktop's :0 nor the low numbers people and ssh -X use. A number is free where it has no lock
# file, no socket file and no abstract socket (Xvfb and Xorg make all three).
#   free_display [FROM]        prints the first free number from FROM (the range's start) on
#   start_xvfb LOG ARGUMENTS…  an Xvfb on a free display, with ARGUMENTS (-screen…); exports
#                              DISPLAY, sets xvfb_pid; on failure says why, with LOG's last lines
# Several tests may start at once: one that loses a number to another tries the next ones.

display_range_start=${SAA1057_DISPLAY_FROM:-300}
display_range_end=$((display_range_start + 99))

display_in_use() {  # NUMBER
    [[ -e /tmp/.X$1-lock || -e /tmp/.X11-unix/X$1 ]] && return 0
    local sockets
    sockets=$(cat /proc/net/unix 2> /dev/null)
    [[ $'\n'$sockets$'\n' == *" @/tmp/.X11-unix/X$1"$'\n'* ]]
}

free_display() {  # [FROM]
    local number
    for ((number = ${1:-$display_range_start}; number <= display_range_end; number++)); do
        display_in_use "$number" || { echo "$number"; return 0; }
    done
    echo "no free X display from :${1:-$display_range_start} to :$display_range_end" \
        "(SAA1057_DISPLAY_FROM moves the range)" >&2
    return 1
}

xvfb_pid=
start_xvfb() {  # LOG ARGUMENTS...
    local log=$1 number=$display_range_start ready waited tries=0
    shift
    ready=$(mktemp)
    # A few numbers: one lost to another test is soon passed; a server that cannot start at all
    # (no room for its socket, say) would fail on every number alike.
    while ((tries++ < 5)) && number=$(free_display "$number"); do
        : > "$ready"
        # -displayfd: Xvfb writes the number once it listens; it ends at once if the number was
        # taken meanwhile. The bound is for a machine under heavy load, not a normal start.
        Xvfb ":$number" -displayfd 1 -nolisten tcp "$@" > "$ready" 2> "$log" &
        xvfb_pid=$!
        for ((waited = 0; waited < 1200; waited++)); do
            [[ -s $ready ]] && break
            kill -0 "$xvfb_pid" 2> /dev/null || break
            sleep 0.05
        done
        if [[ -s $ready ]]; then
            rm -f "$ready"
            export DISPLAY=:$number
            return 0
        fi
        kill "$xvfb_pid" 2> /dev/null
        wait "$xvfb_pid" 2> /dev/null
        xvfb_pid=
        number=$((number + 1))
    done
    rm -f "$ready"
    echo "Xvfb did not start on a free display; its last lines:"
    [[ -f $log ]] && tail -n 20 "$log"
    return 1
}

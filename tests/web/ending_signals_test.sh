#!/usr/bin/env bash
# saa1057-web ends cleanly on each signal that ends a program from a terminal or a service
# manager: status 0, the virtual chip's lines whole, nothing said of a fault.
#   ending_signals_test.sh SAA1057_WEB
set -uo pipefail
# Job control: a background job of a script would start with SIGINT and SIGQUIT ignored.
set -m
program=$1
work=$(mktemp -d)
server=
trap '[[ -n $server ]] && kill -KILL "$server" 2> /dev/null; rm -rf "$work"' EXIT
failures=0
for signal in INT TERM HUP QUIT; do
    "$program" --simulate --listen 127.0.0.1:0 > "$work/out" 2> "$work/err" &
    server=$!
    for _ in $(seq 600); do grep -q 'open ' "$work/err" && break; sleep 0.05; done
    grep -q 'open ' "$work/err" || { echo "FAILED: the server did not open in 30 s: $(cat "$work/err")"; exit 1; }
    kill -s "$signal" "$server"
    wait "$server"
    status=$?
    server=
    said="status $status, $(cat "$work/out") / $(grep -v '^saa1057-web: open ' "$work/err")"
    expected="status 0, A 0010101000110000 ratio=10800 mhz=108 / "
    if [[ $said != "$expected" ]]; then
        echo "FAILED: SIG$signal: $said"$'\n'"  expected: $expected"
        failures=$((failures + 1))
    fi
done
exit $((failures > 0))

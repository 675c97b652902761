#!/usr/bin/env bash
# Runs a face's operator-script runner and compares what it prints with the expected
# transcript, byte for byte; shows the difference when they differ.
#   compare_transcript.sh EXPECTED RUNNER ARGUMENTS...
set -uo pipefail
expected=$1
shift
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
"$@" > "$actual" || { echo "the runner failed with status $?"; exit 1; }
if cmp -s "$expected" "$actual"; then
    echo "the transcript matches $(basename "$expected") ($(wc -l < "$actual") lines)"
    exit 0
fi
diff -u "$expected" "$actual"
exit 1

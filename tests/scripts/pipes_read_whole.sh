#!/usr/bin/env bash
# Finds in the project's shell scripts a pipe into a reader that may stop before its input ends
# (grep -q or -m, head, awk ... exit, sed ...q). Under pipefail the writer then dies of SIGPIPE
# when it writes after the reader has gone, and the pipe fails by chance. Read the output whole
# first instead: grep -q WORD <<< "$(writer)", or find -print -quit for the first of a list.
#   pipes_read_whole.sh SOURCE-DIR
set -uo pipefail
cd "$1" || exit 1

early_reader='^[^#]*[^|#]\|[[:space:]]*(grep[[:space:]]+(-[[:alnum:]]*[qm]|--quiet|--silent|--max-count)|head\b|awk\b.*\bexit\b|sed\b.*[0-9/]q\b)'
found=$(grep -rnE --include='*.sh' --exclude-dir='build*' --exclude-dir=.git "$early_reader" .)
case $? in
    0) echo "FAILED: pipes into a reader that may stop early:"$'\n'"$found"; exit 1 ;;
    1) echo "no pipe into a reader that may stop early" ;;
    *) echo "FAILED: grep could not read the scripts in $PWD"; exit 1 ;;
esac

#!/usr/bin/env bash
# Bash completion of both programs, through bash-completion as an interactive shell loads it:
# each command line (the cursor at its end) and the words Tab offers, one per line, before
# readline quotes them (completion_in_bash.py types them on a terminal, quotes and all).
#   completion_test.sh COMPLETION-FILE PROGRAM-FOLDER...
set -uo pipefail
completion=$1
shift
library=/usr/share/bash-completion/bash_completion
[[ -r $library ]] || { echo "FAILED: $library is missing: install bash-completion"; exit 1; }
for folder in "$@"; do PATH=$folder:$PATH; done

# The words offered for LINE, each on a line, as an interactive shell would get them.
offered() {  # LINE
    bash --norc --noprofile -c '
        source "$1" && source "$2" || exit 1
        read -ra COMP_WORDS <<< "$3"
        [[ $3 == *" " ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMP_LINE=$3 COMP_POINT=${#3}
        _saa1057 "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}"' _ "$library" "$completion" "$1"
}

status=0
# LINE|the words, separated by |
while IFS='|' read -r line expected; do
    got=$(offered "$line" | paste -sd '|')
    if [[ "$got" != "$expected" ]]; then
        echo "FAILED: '$line': expected '$expected', got '$got'"
        status=1
    fi
done <<'TABLE'
saa1057-send --ph|--phase-mode
saa1057-send --mhz 98.2 --si|--simulate
saa1057-send -|--ratio|--mhz|--sweep|--sweep-ratio|--list|--dwell|--repeat|--back-and-forth|--word-b|--reference|--current|--load-mode|--phase-mode|--current-switching|--test-pin|--delay|--port|--gpio|--serial|--simulate|--trace|--ports|-h|--help|--version
saa1057-send --phase-mode |Automatic off|On|Off
saa1057-send --current 0.|0.023|0.07|0.23|0.7
saa1057-send --test-pin O|Output  programmable counter|Output in-lock counter
saa1057-send --load-mode s|synchronous
saa1057-send --ratio |
saa1057-send --sweep 87.5:108:0.1 --repeat f|forever
saa1057-send --sweep 87.5:108:0.1 --ba|--back-and-forth
saa1057-send --list /usr/share/bash-completion/bash_comp|/usr/share/bash-completion/bash_completion
saa1057-send --dwell |
saa1057-panel --|--port|--gpio|--serial|--simulate|--help|--version
saa1057-panel --simulate -|--port|--gpio|--serial|--simulate|-h|--help|--version
TABLE
((status == 0)) && echo "bash completion: every line as expected"
exit $status

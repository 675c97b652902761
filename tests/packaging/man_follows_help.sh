#!/usr/bin/env bash
# The man page's synopsis and options say what the program's --help says, word for word: every
# line of --help below its description but the exit status, which the page tells at length.
#   man_follows_help.sh PROGRAM PAGE
set -euo pipefail
program=$1
page=$2

fail() { echo "FAILED: $*"; exit 1; }
words() { tr -s ' \n' '  ' | sed -E 's/^ //; s/ $//'; }  # white space folded, as a page reflows it
# The text of one section of the rendered page.
section() {  # NAME
    awk -v name="$1" '/^[A-Z][A-Z ]*$/ { inside = ($0 == name); next } inside' <<< "$text"
}

help=$("$program" --help) || fail "$program --help: status $?"
text=$(LC_ALL=C MANWIDTH=200 man -l "$page" 2> /dev/null)

help_usage=$(awk 'NR == 1 { sub(/^Usage: +/, ""); print; next } /^ / { print; next } { exit }' <<< "$help" | words)
help_options=$(awk '!body { body = ($0 == ""); next } $0 != "Options:" && !/^Exit status:/' <<< "$help" |
               sed -E 's/:$//' | words)
page_usage=$(section SYNOPSIS | words)
page_options=$(section OPTIONS | words)

[[ "$page_usage" == "$help_usage" ]] ||
    fail "the synopsis of $page is not the usage of $program --help"$'\n'"page: $page_usage"$'\n'"help: $help_usage"
[[ "$page_options" == "$help_options" ]] ||
    fail "the options of $page are not those of $program --help"$'\n'"page: $page_options"$'\n'"help: $help_options"
echo "$(basename "$page"): the synopsis and the options of $program --help"

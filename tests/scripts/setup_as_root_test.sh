#!/usr/bin/env bash
# scripts/setup.sh installs through sudo, as root without it, and says what to do where a user
# has no sudo; apt-get sees DEBIAN_FRONTEND=noninteractive either way (sudo resets the
# environment, so it must go through). Run on stand-ins for id, dpkg, apt-get, sudo and cmake.
#   setup_as_root_test.sh SOURCE-DIR
set -uo pipefail
source_dir=$1
source "$source_dir/tests/support/script_check.sh"

# Only the tools setup.sh uses, so that this machine's own sudo is not found.
mkdir "$work/tools" "$work/stand-ins"
for tool in bash cat sed sort grep dirname env; do
    ln -s "$(command -v "$tool")" "$work/tools/$tool"
done
stand_in() {  # NAME BODY
    printf '#!%s\n%s\n' "$(command -v bash)" "$2" > "$work/stand-ins/$1"
    chmod +x "$work/stand-ins/$1"
}
stand_in id 'if [[ $1 == -un ]]; then echo ann; else echo "$AS_UID"; fi'
stand_in dpkg-query 'exit 1'  # nothing is installed
stand_in dpkg 'if [[ $1 == --print-foreign-architectures ]]; then printf "arm64\ni386\n"; fi'
stand_in apt-get 'echo "apt-get $1 DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-}" >> "$CALLS"'
stand_in cmake 'exit 0'
stand_in sudo 'echo sudo >> "$CALLS"; exec env -i PATH="$PATH" CALLS="$CALLS" "$@"'  # its environment reset

setup() {  # UID WITH-SUDO: runs setup.sh test; its output in $work/out, the calls in $work/calls
    local path=$work/stand-ins:$work/tools
    [[ $2 == yes ]] || { mv "$work/stand-ins/sudo" "$work/sudo" 2> /dev/null; }
    : > "$work/calls"
    "$work/tools/env" -i AS_UID=$1 CALLS=$work/calls PATH=$path "$work/tools/bash" "$source_dir/scripts/setup.sh" test > "$work/out" 2>&1
    local status=$?
    [[ -e "$work/sudo" ]] && mv "$work/sudo" "$work/stand-ins/sudo"
    return $status
}

expected_calls() {  # THROUGH-SUDO
    local sudo=${1:+sudo$'\n'}
    printf '%sapt-get update DEBIAN_FRONTEND=\n%sapt-get install DEBIAN_FRONTEND=noninteractive\n' "$sudo" "$sudo"
}

setup 1000 yes || miss "a user with sudo: setup.sh failed: $(cat "$work/out")"
[[ "$(cat "$work/calls")" == "$(expected_calls sudo)" ]] ||
    miss "a user with sudo: the calls were"$'\n'"$(cat "$work/calls")"$'\n'"where"$'\n'"$(expected_calls sudo)"

setup 0 no || miss "root without sudo: setup.sh failed: $(cat "$work/out")"
[[ "$(cat "$work/calls")" == "$(expected_calls)" ]] ||
    miss "root without sudo: the calls were"$'\n'"$(cat "$work/calls")"$'\n'"where"$'\n'"$(expected_calls)"

setup 1000 no && miss "a user without sudo: setup.sh succeeded"
message="scripts/setup.sh: installing packages needs root, and sudo is not installed. Run it as root, or install sudo once: su -c 'apt-get install sudo && adduser ann sudo', then log in again."
[[ "$(cat "$work/out")" == *"$message"* ]] ||
    miss "a user without sudo: setup.sh said"$'\n'"$(cat "$work/out")"$'\n'"where it should say"$'\n'"$message"
[[ -s "$work/calls" ]] && miss "a user without sudo: apt-get ran: $(cat "$work/calls")"

((failures == 0)) && echo "setup.sh installs through sudo, as root without it, and tells a user without sudo what to do"
exit $((failures > 0))

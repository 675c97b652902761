#!/usr/bin/env bash
# Installs the package on this machine and removes it again: after `apt-get remove` no file of
# it, and no file it made, is left. Needs root; skips (status 77) with one line otherwise.
#   install_remove.sh DEB WORK-DIR
set -euo pipefail
deb=$(realpath "$1")
work=$2

fail() { echo "FAILED: $*"; exit 1; }
skip() { echo "SKIPPED: $*"; exit 77; }
[[ $(id -u) -eq 0 ]] || skip "installing a package needs root; run the package tests as root"
status=$(dpkg-query -W -f='${Status}' saa1057 2>/dev/null || true)
[[ -z "$status" || "$status" == "unknown ok not-installed" ]] ||
    fail "saa1057 is on this machine already ($status); remove it (apt-get remove saa1057) and run again"

rm -rf "$work" && mkdir -p "$work"
# Where the package puts files, and /etc where scripts might: listed before and after.
folders=$(dpkg-deb -c "$deb" | awk '/^-/ { path = substr($6, 2); sub(/\/[^\/]*$/, "", path); print path }' | sort -u)
folders+=$'\n/etc'
list_files() {
    local folder
    while read -r folder; do
        [[ -d "$folder" ]] && find "$folder" -xdev -not -type d
    done <<< "$folders" | sort -u
}
list_files > "$work/before"

apt=(apt-get -y -q -o DPkg::Lock::Timeout=300 --no-install-recommends)
# Whatever happens below, the machine is left without the package.
trap 'DEBIAN_FRONTEND=noninteractive "${apt[@]}" remove saa1057 > /dev/null 2>&1 || true' EXIT
DEBIAN_FRONTEND=noninteractive "${apt[@]}" install "$deb" > "$work/install.log" 2>&1 ||
    fail "apt-get install $deb: $(cat "$work/install.log")"
grep -q "sudo usermod -aG lp YOUR-NAME" "$work/install.log" || fail "the install did not show how to join lp"
# dpkg leaves out what its path-exclude settings name (minimal images drop the man pages and
# docs), unless a path-include takes it back.
read_filters() {  # path-exclude|path-include
    sed -nE "s/^$1[= ]+//p" /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/* 2>/dev/null || true
}
excludes=$(read_filters path-exclude)
includes=$(read_filters path-include)
left_out() {  # PATH
    local glob
    while read -r glob; do [[ -n "$glob" && $1 == $glob ]] && return 1; done <<< "$includes"
    while read -r glob; do [[ -n "$glob" && $1 == $glob ]] && return 0; done <<< "$excludes"
    return 1
}
missing=$(dpkg -L saa1057 | while read -r path; do [[ -e "$path" ]] || left_out "$path" || echo "$path"; done)
[[ -z "$missing" ]] || fail "installed, yet missing: $missing"
for program in saa1057-send saa1057-panel; do
    [[ $(command -v "$program") == /usr/bin/$program ]] || fail "$program is not found as /usr/bin/$program"
done

DEBIAN_FRONTEND=noninteractive "${apt[@]}" remove saa1057 > "$work/remove.log" 2>&1 ||
    fail "apt-get remove saa1057: $(cat "$work/remove.log")"
status=$(dpkg-query -W -f='${Status}' saa1057 2>/dev/null || true)
[[ -z "$status" || "$status" == "unknown ok not-installed" ]] || fail "after apt-get remove: $status"
# Nothing is left to purge, as the README says: apt knows the package no more.
purge=$(apt-get -s purge saa1057 2>&1 || true)
grep -qx "E: Unable to locate package saa1057" <<< "$purge" || fail "apt-get purge after remove: $purge"
list_files > "$work/after"
left=$(comm -13 "$work/before" "$work/after")
gone=$(comm -23 "$work/before" "$work/after")
[[ -z "$left" ]] || fail "files left behind after apt-get remove:"$'\n'"$left"
[[ -z "$gone" ]] || fail "files that were there before and are gone:"$'\n'"$gone"
echo "install and remove: $(wc -l < "$work/before") files in $(wc -l <<< "$folders") folders, the same before and after"

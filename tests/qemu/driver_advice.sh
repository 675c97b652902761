#!/usr/bin/env bash
# The command the sender advises when the parallel-port drivers are missing, run dry against the
# emulated PC's kernel modules: it must load both parport_pc and ppdev. (modprobe takes a word
# after the first module for a setting of that module, so 'modprobe parport_pc ppdev' never
# loads ppdev.)
#   driver_advice.sh SENDER WORKDIR KERNEL
# KERNEL is the tree scripts/fetch-kernel.sh amd64 DIR unpacked; nothing is downloaded here.
# Exit status 77 (a skip for ctest) only where that tree lacks the modules.
set -euo pipefail

sender=$1
work=$2
kernel=$3
here=$(cd "$(dirname "$0")" && pwd)

source "$here/emulated_machine.sh"

modules=$(compgen -G "$kernel/lib/modules/*") && compgen -G "$modules/kernel/*/*/parport_pc.ko*" > /dev/null &&
    compgen -G "$modules/kernel/*/*/ppdev.ko*" > /dev/null ||
    skip "no parport_pc and ppdev modules in $kernel: run scripts/fetch-kernel.sh amd64 $(dirname "$kernel") first"
version=$(basename "$modules")
PATH=$PATH:/usr/sbin:/sbin
command -v modprobe > /dev/null && command -v depmod > /dev/null || fail "kmod (modprobe, depmod) is not installed"

# The program's own message for a port whose drivers are not there.
message=$("$sender" --port /nonexistent/parport0 --ratio 9820 2>&1) && fail "the sender had a port: $message"
advice="'sudo (modprobe [^']*)'"
[[ "$message" =~ $advice ]] || fail "the message advises no modprobe command: $message"
read -ra advised <<< "${BASH_REMATCH[1]}"

# The modules in a tree of the test's own, with the index modprobe reads.
rm -rf "$work" && mkdir -p "$work"
cp -r "$kernel/lib" "$work/"
depmod -b "$work" "$version" 2> "$work/depmod.log" || fail "depmod: $(cat "$work/depmod.log")"

# The advised command as given, with the options that make it a dry run on that tree put after
# its name. --show-depends lists what it would insert whatever this machine has loaded already.
dry=("${advised[0]}" --dry-run --show-depends -d "$work" -S "$version" "${advised[@]:1}")
inserted=$("${dry[@]}" 2>&1) || fail "${dry[*]}: $inserted"
status=0
for module in parport_pc ppdev; do
    file=$(compgen -G "$work/lib/modules/$version/kernel/*/*/$module.ko*")
    # "insmod FILE" with no setting after it.
    if awk -v file="$file" '$1 == "insmod" && $2 == file && NF == 2 { found = 1 } END { exit !found }' \
        <<< "$inserted"; then
        echo "ok: '${advised[*]}' inserts ${file#"$work/"}"
    else
        echo "FAILED: '${advised[*]}' does not insert ${file#"$work/"} without a setting; modprobe said:"$'\n'"$inserted" >&2
        status=1
    fi
done
exit $status

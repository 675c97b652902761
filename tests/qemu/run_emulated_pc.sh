#!/usr/bin/env bash
# Boots a stock Debian kernel under QEMU with an ISA parallel port, runs saa1057-send inside it
# (tests/qemu/guest_init.sh) and checks, from QEMU's trace of the port's registers decoded by the
# virtual chip, that every frame reached the port whole and that each fault gives its message.
#   run_emulated_pc.sh SENDER DECODER HOLDER WORKDIR KERNEL
# HOLDER is tests/qemu/port_holder.cpp built statically: another program that holds the port.
# KERNEL is the tree scripts/fetch-kernel.sh amd64 DIR unpacked; nothing is downloaded here.
# Exit status 77 (a skip for ctest) only where this machine cannot run QEMU at all.
set -euo pipefail

sender=$1
decoder=$2
holder=$3
work=$4
kernel=$5
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"

source "$here/emulated_machine.sh"

need_qemu qemu-system-x86_64 "a PC"
[[ -x /bin/busybox ]] && grep -qx insmod <<< "$(/bin/busybox --list)" || fail "busybox-static is not installed"

# The kernel and its modules, from Debian's package, fetched in the set-up step.
vmlinuz=$(compgen -G "$kernel/boot/vmlinuz-*") ||
    fail "no kernel in $kernel: run scripts/fetch-kernel.sh amd64 $(dirname "$kernel") first (scripts/test.sh does)"

# The initramfs: busybox as init, the three drivers, the sender, the holder, and a user
# outside lp.
root="$work/initramfs"
new_initramfs "$root" /bin/busybox "$sender" "$here/guest_init.sh" 'lp:x:7:\n'
cp "$holder" "$root/bin/port-holder"
add_modules "$root" "$kernel" parport parport_pc ppdev

# Software emulation: it serves everywhere. /dev/kvm can be there and still hang a guest (seen
# under nested virtualisation), so KVM is only used when asked for: SAA1057_QEMU_ACCEL=kvm.
accel=${SAA1057_QEMU_ACCEL:-tcg}
boot_guest "$work" "$vmlinuz" ttyS0 qemu-system-x86_64 -machine pc -accel "$accel" \
    -chardev null,id=lpt -device isa-parallel,chardev=lpt -trace parallel_ioport_write -trace serial_write

"$decoder" "$work/trace.log" > "$work/decoded.txt"
exec "$here/check_cases.sh" "$sender" "$decoder" "$work/decoded.txt" "$work/console.log"

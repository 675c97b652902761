#!/usr/bin/env bash
# Boots the stock Debian kernel under QEMU with a second 16550 UART (ttyS1), runs
# saa1057-send --serial inside it (tests/qemu/guest_init_serial.sh) and checks, from QEMU's
# trace of the UART's modem and line control registers decoded by the virtual chip, the frames,
# the levels around them and each refusal.
#   run_emulated_serial.sh SENDER DECODER WORKDIR KERNEL
# Exit status 77 (a skip for ctest) only where this machine cannot run QEMU at all.
set -euo pipefail

sender=$1
decoder=$2
work=$3
kernel=$4
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"

source "$here/emulated_machine.sh"

need_qemu qemu-system-x86_64 "a PC"
[[ -x /bin/busybox ]] || fail "busybox-static is not installed"
vmlinuz=$(compgen -G "$kernel/boot/vmlinuz-*") ||
    fail "no kernel in $kernel: run scripts/fetch-kernel.sh amd64 $(dirname "$kernel") first (scripts/test.sh does)"

root="$work/initramfs"
new_initramfs "$root" /bin/busybox "$sender" "$here/guest_init_serial.sh" ''

# The console is the first UART (boot_guest's -serial); the second, at 0x2f8, is the bus.
accel=${SAA1057_QEMU_ACCEL:-tcg}
boot_guest "$work" "$vmlinuz" ttyS0 qemu-system-x86_64 -machine pc -accel "$accel" \
    -chardev null,id=bus -device isa-serial,chardev=bus,index=1 -trace serial_write

"$decoder" "$work/trace.log" > "$work/decoded.txt"
exec "$here/check_serial_cases.sh" "$sender" "$decoder" "$work/decoded.txt" "$work/console.log"

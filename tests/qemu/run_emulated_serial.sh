#!/usr/bin/env bash
# Boots the stock Debian kernel under QEMU with a serial port for the bus, runs
# saa1057-send --serial inside it (tests/qemu/guest_init_serial.sh) and checks, from QEMU's
# trace of the port's outputs decoded by the virtual chip, the frames, the levels around them
# and each refusal. The port is, by KIND:
#   8250  a second 16550 UART (ttyS1), its modem and line control registers traced;
#   ftdi  QEMU's USB FTDI adapter through the kernel's usbserial and ftdi_sio (ttyUSB0), its
#         control requests traced, and pulled out (device_del) during a sweep.
#   run_emulated_serial.sh KIND SENDER DECODER WORKDIR KERNEL
# Exit status 77 (a skip for ctest) only where this machine cannot run QEMU at all.
set -euo pipefail

kind=$1
sender=$2
decoder=$3
work=$4
kernel=$5
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"

source "$here/emulated_machine.sh"

need_qemu qemu-system-x86_64 "a PC"
[[ -x /bin/busybox ]] || fail "busybox-static is not installed"
vmlinuz=$(compgen -G "$kernel/boot/vmlinuz-*") ||
    fail "no kernel in $kernel: run scripts/fetch-kernel.sh amd64 $(dirname "$kernel") first (scripts/test.sh does)"

root="$work/initramfs"
new_initramfs "$root" /bin/busybox "$sender" "$here/guest_init_serial.sh" ''
echo "$kind" > "$root/lib/serial_kind"

case $kind in
    # The console is the first UART (boot_guest's -serial); the second, at 0x2f8, is the bus.
    8250) bus=(-chardev null,id=bus -device isa-serial,chardev=bus,index=1) ;;
    # The adapter attaches only once its character device is open: a file, not null.
    ftdi) bus=(-usb -chardev file,id=bus,path=/dev/null -device usb-serial,chardev=bus,id=adapter
               -trace usb_serial_handle_control)
          add_modules "$root" "$kernel" usb-common usbcore uhci-hcd usbserial ftdi_sio
          # The guest's mark during its sweep: the adapter is pulled out, once.
          on_console() {
              if [[ ! -e $1/pulled ]] && grep -q '@@pull' "$1/console.log"; then
                  echo "device_del adapter" >&8
                  touch "$1/pulled"
              fi
          }
          rm -f "$work/pulled" ;;
    *) fail "no serial port of the kind $kind: 8250 or ftdi" ;;
esac
accel=${SAA1057_QEMU_ACCEL:-tcg}
boot_guest "$work" "$vmlinuz" ttyS0 qemu-system-x86_64 -machine pc -accel "$accel" "${bus[@]}" -trace serial_write

"$decoder" "$work/trace.log" > "$work/decoded.txt"
exec "$here/check_serial_cases.sh" "$kind" "$sender" "$decoder" "$work/decoded.txt" "$work/console.log"

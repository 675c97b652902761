#!/usr/bin/env bash
# Boots Debian's arm64 kernel on an emulated ARM board, runs saa1057-send --gpio inside it and
# checks, from QEMU's trace of the board's GPIO block decoded by the virtual chip, that every
# frame reached the lines whole and each case ended as it should:
#  - virt: QEMU's "virt" board, whose PL061 GPIO controller the kernel drives as gpiochip0, its
#    lines' levels traced (pl061_set_output); the cases of guest_init_arm.sh;
#  - raspi3b: a Raspberry Pi 3 B with the device tree Debian's kernel package ships for it, the
#    Pi's own GPIO controller and driver, the writes to its GPIO block traced
#    (memory_region_ops_write); the cases of guest_init_pi.sh.
#   run_emulated_arm.sh BOARD SOURCE-DIR HOST-SENDER DECODER WORKDIR DOWNLOADS
# The sender is cross-built here for the guest, statically, with Debian's aarch64 compiler.
# DOWNLOADS holds what scripts/fetch-kernel.sh arm64 DOWNLOADS unpacked: arm64/ (the kernel, the
# Pi's device tree, the gpio-keys and watchdog drivers) and arm64-busybox/; nothing is downloaded here. Exit
# status 77 (a skip for ctest) only where QEMU cannot run.
set -euo pipefail

board=$1
source_dir=$2
host_sender=$3
decoder=$4
work=$5
downloads=$6
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"

source "$here/emulated_machine.sh"

# Each board's guest cases, their checks, and its QEMU: the console on a PL011 UART (ttyAMA0),
# whose writes QEMU traces in order with those to the GPIO block.
case $board in
    virt)
        cases=arm checks=arm machine="an ARM board" modules=gpio_keys
        qemu=(-M virt -cpu cortex-a57 -trace pl061_set_output) ;;
    raspi3b)
        cases=pi checks=pi machine="a Raspberry Pi" modules=bcm2835_wdt
        dtb=$(compgen -G "$downloads/arm64/usr/lib/linux-image-*/broadcom/bcm2837-rpi-3-b.dtb") ||
            fail "no Raspberry Pi 3 device tree in $downloads/arm64: run scripts/fetch-kernel.sh arm64 $downloads again"
        # The board takes exactly 1 GB.
        qemu=(-M raspi3b -m 1G -dtb "$dtb" -trace memory_region_ops_write) ;;
    *) fail "unknown board '$board': give virt or raspi3b" ;;
esac

need_qemu qemu-system-aarch64 "$machine"
downloaded=$(arm64_downloads "$downloads")
read -r vmlinuz busybox <<< "$downloaded"
sender=$(cross_build_sender "$source_dir" "$work")

# The initramfs: busybox as init, the sender, the board's drivers that its cases load (the virt
# board's power button, the Pi's watchdog), and a user outside the group plugdev (which the
# guest adds).
new_initramfs "$work/initramfs" "$busybox" "$sender" "$here/guest_init_$cases.sh" ''
add_modules "$work/initramfs" "$downloads/arm64" $modules
boot_guest "$work" "$vmlinuz" ttyAMA0 qemu-system-aarch64 "${qemu[@]}" -accel tcg -trace pl011_write

"$decoder" "$work/trace.log" > "$work/decoded.txt"
exec "$here/check_${checks}_cases.sh" "$host_sender" "$decoder" "$work/decoded.txt" "$work/console.log"

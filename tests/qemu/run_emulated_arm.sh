#!/usr/bin/env bash
# Boots Debian's arm64 kernel on QEMU's "virt" board, whose PL061 GPIO controller the kernel
# drives as gpiochip0, runs saa1057-send --gpio inside it (tests/qemu/guest_init_arm.sh) and
# checks, from QEMU's trace of the lines' levels decoded by the virtual chip, that every frame
# reached the lines whole and that each fault gives its message.
#   run_emulated_arm.sh SOURCE-DIR HOST-SENDER DECODER WORKDIR DOWNLOADS
# The sender is cross-built here for the guest, statically, with Debian's aarch64 compiler.
# DOWNLOADS holds what scripts/fetch-kernel.sh arm64 DOWNLOADS unpacked: arm64/ (the kernel) and
# arm64-busybox/; nothing is downloaded here. Exit status 77 (a skip for ctest) only where
# QEMU cannot run.
set -euo pipefail

source_dir=$1
host_sender=$2
decoder=$3
work=$4
downloads=$5
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"

source "$here/emulated_machine.sh"

need_qemu qemu-system-aarch64 "an ARM board"
command -v aarch64-linux-gnu-g++ > /dev/null || fail "g++-aarch64-linux-gnu is not installed (scripts/setup.sh installs it)"

fetch="scripts/fetch-kernel.sh arm64 $downloads"
vmlinuz=$(compgen -G "$downloads/arm64/boot/vmlinuz-*") ||
    fail "no arm64 kernel in $downloads/arm64: run $fetch first (scripts/test.sh does)"
busybox=$downloads/arm64-busybox/bin/busybox
[[ -x "$busybox" ]] || fail "no arm64 busybox in $downloads/arm64-busybox: run $fetch first (scripts/test.sh does)"

cmake -S "$source_dir" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/aarch64-linux-gnu.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DSAA1057_PANEL=OFF -DSAA1057_TESTS=OFF -DSAA1057_BENCH=OFF > "$work/configure.log" ||
    fail "the aarch64 build could not be configured: $(tail -5 "$work/configure.log")"
cmake --build "$work/build" --target saa1057-send-static > "$work/build.log" ||
    fail "the aarch64 sender did not build: $(tail -20 "$work/build.log")"

# The initramfs: busybox as init, the sender, and a user outside the group plugdev (which the
# guest adds).
new_initramfs "$work/initramfs" "$busybox" "$work/build/cli/saa1057-send-static" "$here/guest_init_arm.sh" ''
boot_guest "$work" "$vmlinuz" ttyAMA0 qemu-system-aarch64 -M virt -cpu cortex-a57 -accel tcg \
    -trace pl061_set_output -trace pl011_write

"$decoder" "$work/trace.log" > "$work/decoded.txt"
exec "$here/check_arm_cases.sh" "$host_sender" "$decoder" "$work/decoded.txt" "$work/console.log"

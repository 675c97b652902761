#!/usr/bin/env bash
# Boots a stock Debian kernel under QEMU with an ISA parallel port, runs saa1057-send inside it
# (tests/qemu/guest_init.sh) and checks, from QEMU's trace of the port's registers decoded by the
# virtual chip, that every frame reached the port whole and that each fault gives its message.
#   run_emulated_pc.sh SENDER DECODER WORKDIR KERNEL
# KERNEL is the tree scripts/fetch-kernel.sh amd64 DIR unpacked; nothing is downloaded here.
# Exit status 77 (a skip for ctest) only where this machine cannot run QEMU at all.
set -euo pipefail

sender=$1
decoder=$2
work=$3
kernel=$4
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }

command -v qemu-system-x86_64 > /dev/null || skip "qemu-system-x86_64 is not installed"
# Each list is read whole before it is searched: with pipefail, a grep -q that stops at the
# first match can leave its producer to die of SIGPIPE, and the check would fail by chance.
grep -q tcg <<< "$(qemu-system-x86_64 -accel help 2>/dev/null)" || skip "this QEMU cannot emulate a PC (no TCG)"
[[ -x /bin/busybox ]] && grep -qx insmod <<< "$(/bin/busybox --list)" || fail "busybox-static is not installed"

# The kernel and its modules, from Debian's package, fetched in the set-up step.
vmlinuz=$(compgen -G "$kernel/boot/vmlinuz-*") ||
    fail "no kernel in $kernel: run scripts/fetch-kernel.sh amd64 $(dirname "$kernel") first (scripts/test.sh does)"

# The initramfs: busybox as init, the three drivers, the sender, and a user outside lp.
root="$work/initramfs"
rm -rf "$root" && mkdir -p "$root"/{bin,dev,etc,proc,sys,tmp,lib/modules}
cp /bin/busybox "$root/bin/busybox"
cp "$sender" "$root/bin/saa1057-send"
cp "$here/guest_init.sh" "$root/init"
cp "$here/guest_cases.sh" "$root/lib/guest_cases.sh"
chmod +x "$root/init"
for module in parport parport_pc ppdev; do
    found=$(find "$kernel" -name "$module.ko*" -print -quit)
    [[ -n "$found" ]] || fail "$module is not in $kernel ($(cat "$kernel/package"))"
    case "$found" in
        *.xz) xz -dc "$found" > "$root/lib/modules/$module.ko" ;;
        *) cp "$found" "$root/lib/modules/$module.ko" ;;
    esac
done
printf 'root:x:0:0::/:/bin/sh\nbench:x:1000:1000::/tmp:/bin/sh\n' > "$root/etc/passwd"
printf 'root:x:0:\nlp:x:7:\nbench:x:1000:\n' > "$root/etc/group"
(cd "$root" && find . | cpio -o -H newc --quiet | gzip -1) > "$work/initramfs.cpio.gz"

# Software emulation: it serves everywhere. /dev/kvm can be there and still hang a guest (seen
# under nested virtualisation), so KVM is only used when asked for: SAA1057_QEMU_ACCEL=kvm.
accel=${SAA1057_QEMU_ACCEL:-tcg}
rm -f "$work/trace.log" "$work/console.log"
timeout 110 qemu-system-x86_64 -machine pc -accel "$accel" -m 256 \
    -nodefaults -no-user-config -display none -no-reboot \
    -kernel "$vmlinuz" -initrd "$work/initramfs.cpio.gz" \
    -append "console=ttyS0 quiet loglevel=1 panic=-1 rdinit=/init" \
    -serial "file:$work/console.log" \
    -chardev null,id=lpt -device isa-parallel,chardev=lpt \
    -trace parallel_ioport_write -trace serial_write -D "$work/trace.log" 2> "$work/qemu.err" ||
    fail "QEMU did not finish the cases: $(tail -3 "$work/qemu.err" "$work/console.log" 2>/dev/null)"
grep -q '@@case done' "$work/console.log" || fail "the guest stopped early: $(tail -5 "$work/console.log")"

"$decoder" "$work/trace.log" > "$work/decoded.txt"
exec "$here/check_cases.sh" "$sender" "$decoder" "$work/decoded.txt" "$work/console.log"

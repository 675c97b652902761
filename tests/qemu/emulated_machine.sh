# What the runners of both emulated machines share, sourced by them: the skip and the failure,
# the initramfs and the boot. The guest's console and QEMU's trace end up in WORK.

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }

need_qemu() {  # QEMU-BINARY MACHINE: skips where this QEMU cannot emulate the machine
    command -v "$1" > /dev/null || skip "$1 is not installed"
    # Each list is read whole before it is searched: with pipefail, a grep -q that stops at the
    # first match can leave its producer to die of SIGPIPE, and the check would fail by chance.
    grep -q tcg <<< "$("$1" -accel help 2>/dev/null)" || skip "this QEMU cannot emulate $2 (no TCG)"
}

# ROOT BUSYBOX SENDER INIT GROUPS: busybox as init, the sender, the shared guest code and
# cases, root and the user bench; GROUPS are the group file's lines besides root's and bench's.
new_initramfs() {
    local root=$1
    rm -rf "$root" && mkdir -p "$root"/{bin,dev,etc,lib,proc,sys,tmp}
    cp "$2" "$root/bin/busybox"
    cp "$3" "$root/bin/saa1057-send"
    cp "$4" "$root/init"
    chmod +x "$root/init"
    cp "$here/guest_cases.sh" "$here/frame_cases" "$root/lib/"
    printf 'root:x:0:0::/:/bin/sh\nbench:x:1000:1000::/tmp:/bin/sh\n' > "$root/etc/passwd"
    printf 'root:x:0:\n%bbench:x:1000:\n' "$5" > "$root/etc/group"
}

# WORK KERNEL CONSOLE QEMU-COMMAND...: boots WORK/initramfs until the guest's cases are done.
boot_guest() {
    local work=$1 vmlinuz=$2 console=$3
    shift 3
    (cd "$work/initramfs" && find . | cpio -o -H newc --quiet | gzip -1) > "$work/initramfs.cpio.gz"
    rm -f "$work/trace.log" "$work/console.log"
    timeout 110 "$@" -m 256 -nodefaults -no-user-config -display none -no-reboot \
        -kernel "$vmlinuz" -initrd "$work/initramfs.cpio.gz" \
        -append "console=$console quiet loglevel=1 panic=-1 rdinit=/init" \
        -serial "file:$work/console.log" -D "$work/trace.log" 2> "$work/qemu.err" ||
        fail "QEMU did not finish the cases: $(tail -3 "$work/qemu.err" "$work/console.log" 2>/dev/null)"
    grep -q '@@case done' "$work/console.log" || fail "the guest stopped early: $(tail -5 "$work/console.log")"
}

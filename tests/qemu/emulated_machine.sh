# What the runners of the emulated machines share, sourced by them: the skip and the failure,
# the initramfs and the boot. The guest's console and QEMU's trace end up in WORK.

# On standard error, so that a helper whose output is taken ($(...)) still tells its failure.
skip() { echo "SKIPPED: $*" >&2; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }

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
    cp "$here/guest_cases.sh" "$here/frame_cases" "$here/signal_cases" "$root/lib/"
    printf 'root:x:0:0::/:/bin/sh\nbench:x:1000:1000::/tmp:/bin/sh\n' > "$root/etc/passwd"
    printf 'root:x:0:\n%bbench:x:1000:\n' "$5" > "$root/etc/group"
}

# ROOT KERNEL MODULE...: each MODULE.ko of the kernel tree KERNEL into ROOT/lib/modules,
# unpacked where the package keeps it compressed.
add_modules() {
    local root=$1 kernel=$2 module found
    shift 2
    mkdir -p "$root/lib/modules"
    for module in "$@"; do
        found=$(find "$kernel" -name "$module.ko*" -print -quit)
        [[ -n "$found" ]] || fail "$module is not in $kernel ($(head -1 "$kernel/package")): run scripts/fetch-kernel.sh again"
        case "$found" in
            *.xz) xz -dc "$found" > "$root/lib/modules/$module.ko" ;;
            *) cp "$found" "$root/lib/modules/$module.ko" ;;
        esac
    done
}

# DOWNLOADS: the arm64 kernel and the guest's busybox that scripts/fetch-kernel.sh arm64
# DOWNLOADS unpacked, their paths on one line.
arm64_downloads() {
    local downloads=$1 vmlinuz busybox=$1/arm64-busybox/bin/busybox
    local fetch="scripts/fetch-kernel.sh arm64 $downloads"
    vmlinuz=$(compgen -G "$downloads/arm64/boot/vmlinuz-*") ||
        fail "no arm64 kernel in $downloads/arm64: run $fetch first (scripts/test.sh does)"
    [[ -x "$busybox" ]] || fail "no arm64 busybox in $downloads/arm64-busybox: run $fetch first (scripts/test.sh does)"
    echo "$vmlinuz $busybox"
}

# SOURCE-DIR WORK: saa1057-send cross-built statically for an arm64 guest, with Debian's aarch64
# compiler; prints its path.
cross_build_sender() {
    local source_dir=$1 work=$2
    command -v aarch64-linux-gnu-g++ > /dev/null || fail "g++-aarch64-linux-gnu is not installed (scripts/setup.sh installs it)"
    cmake -S "$source_dir" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/aarch64-linux-gnu.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DSAA1057_PANEL=OFF -DSAA1057_TESTS=OFF -DSAA1057_BENCH=OFF > "$work/configure.log" ||
        fail "the aarch64 build could not be configured: $(tail -5 "$work/configure.log")"
    cmake --build "$work/build" --target saa1057-send-static > "$work/build.log" ||
        fail "the aarch64 sender did not build: $(tail -20 "$work/build.log")"
    echo "$work/build/cli/saa1057-send-static"
}

# WORK KERNEL CONSOLE QEMU-COMMAND...: boots WORK/initramfs until the guest's cases are done,
# with 256 MB unless QEMU-COMMAND gives -m. A board that does not power off (the Raspberry Pi)
# is ended through QEMU's monitor once the guest's last mark is on the console. A runner that
# defines on_console is called with WORK while the guest runs, QEMU's monitor on fd 8.
boot_guest() {
    local work=$1 vmlinuz=$2 console=$3
    shift 3
    (cd "$work/initramfs" && find . | cpio -o -H newc --quiet | gzip -1) > "$work/initramfs.cpio.gz"
    rm -f "$work/trace.log" "$work/console.log" "$work"/monitor.{in,out}
    mkfifo "$work/monitor.in" "$work/monitor.out"
    local memory=(-m 256)
    [[ " $* " == *" -m "* ]] && memory=()
    # An emulated PC's timer can miss the kernel's IO-APIC check on a loaded host ("IO-APIC +
    # timer doesn't work!", a panic at boot); no_timer_check skips that check, as VM images do.
    local timer_check=""
    [[ $1 == *x86_64* ]] && timer_check=" no_timer_check"
    # Bounded for a guest that hangs, far above a run's time: a PC's cases take 30 s on an idle
    # machine, an ARM board's about a minute, and three times as long under heavy load.
    timeout 600 "$@" "${memory[@]}" -nodefaults -no-user-config -display none -no-reboot \
        -kernel "$vmlinuz" -initrd "$work/initramfs.cpio.gz" \
        -append "console=$console quiet loglevel=1 panic=-1 rdinit=/init$timer_check" \
        -serial "file:$work/console.log" -D "$work/trace.log" -monitor "pipe:$work/monitor" \
        2> "$work/qemu.err" &
    local qemu=$!
    # Both ends held here, read-write, so that neither open nor write waits for QEMU, gone or not.
    exec 8<> "$work/monitor.in" 9<> "$work/monitor.out"
    until ! kill -0 "$qemu" 2> /dev/null || grep -q '@@case done' "$work/console.log" 2> /dev/null; do
        ! declare -F on_console > /dev/null || on_console "$work"
        sleep 0.2
    done
    echo quit >&8
    local status=0
    wait "$qemu" || status=$?
    exec 8>&- 9>&-
    ((status == 0)) ||
        fail "QEMU did not finish the cases: $(tail -3 "$work/qemu.err" "$work/console.log" 2>/dev/null)"
    grep -q '@@case done' "$work/console.log" || fail "the guest stopped early: $(tail -5 "$work/console.log")"
}

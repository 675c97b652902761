#!/usr/bin/env bash
# Fetches the stock Debian kernel that the emulated tests boot, once, and prints where it is.
#   fetch-kernel.sh ARCH DIR      (ARCH amd64 or arm64)
# The package linux-image-ARCH points at now is downloaded with apt-get and only what the tests
# boot is unpacked, into DIR/ARCH: boot/vmlinuz-*, for amd64 the parallel-port drivers and the
# USB FTDI adapter's (the PC's UHCI controller, usbserial, ftdi_sio), for
# arm64 the Raspberry Pi 3's device tree and the drivers the ARM boards' cases load (gpio-keys,
# the Pi's watchdog).
# A foreign architecture's guest also needs its own static busybox: busybox-static:ARCH's
# bin/busybox goes into DIR/ARCH-busybox. Each tree's file "package" names the package and
# version it holds and the patterns unpacked; when those are the current ones, nothing is
# downloaded. Messages go to stderr, the kernel's path alone to stdout.
set -euo pipefail

fail() { echo "fetch-kernel.sh: $*" >&2; exit 1; }
(($# == 2)) || fail "usage: fetch-kernel.sh ARCH DIR (ARCH amd64 or arm64)"
arch=$1
dir=$2

# What each architecture's tests need from the kernel package, as tar patterns.
declare -A wanted=(
    [amd64]='./boot/vmlinuz-* */parport.ko* */parport_pc.ko* */ppdev.ko* */usb-common.ko* */usbcore.ko* */uhci-hcd.ko* */usbserial.ko* */ftdi_sio.ko*'
    [arm64]='./boot/vmlinuz-* */broadcom/bcm2837-rpi-3-b.dtb */gpio_keys.ko* */bcm2835_wdt.ko*'
)
# The guests that cannot run the host's busybox-static.
declare -A own_busybox=([arm64]=1)
[[ -n "${wanted[$arch]:-}" ]] || fail "unknown architecture '$arch': give amd64 or arm64"
read -ra patterns <<< "${wanted[$arch]}"

mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
exec 9> "$dir/$arch.lock"
flock 9  # two fetches of one architecture at once: the second waits and then finds the tree

record_of() {  # PACKAGE: its apt record, one call
    apt-cache show --no-all-versions "$1:$arch" 2>/dev/null ||
        fail "apt-cache does not know $1:$arch; for a foreign architecture run
  dpkg --add-architecture $arch && apt-get update (scripts/setup.sh does)"
}

unpack() {  # TREE PACKAGE VERSION PATTERN...: the package's files matching PATTERN... in TREE
    local tree=$1 package=$2 version=$3
    shift 3
    local stamp="$package $version"$'\n'"$*"
    [[ "$(cat "$tree/package" 2>/dev/null)" == "$stamp" ]] && return
    echo "fetching $package $version ($arch)" >&2
    local partial=$tree.partial
    rm -rf "$partial" && mkdir -p "$partial/tree"
    (cd "$partial" && apt-get download "$package:$arch=$version" > download.log 2>&1) ||
        fail "apt-get download $package:$arch=$version did not work (is apt reachable? try apt-get update):
$(tail -3 "$partial/download.log")"
    # Unpacked beside the tree and moved in whole, so a cut fetch never looks like a cached one.
    # tar stops at the archive's end marker; the rest is drained, so dpkg-deb never meets SIGPIPE.
    dpkg-deb --fsys-tarfile "$partial"/*.deb |
        { tar -x -C "$partial/tree" --wildcards "$@" && cat > /dev/null; } ||
        fail "$package does not hold all of: $*"
    echo "$stamp" > "$partial/tree/package"
    rm -rf "$tree" && mv "$partial/tree" "$tree" && rm -rf "$partial"
}

# The metapackage's record names the kernel package and its version.
record=$(record_of "linux-image-$arch")
kernel_dependency='Depends: (linux-image-[0-9][^ ,:]*)[^ ,]* \(= ([^)]+)\)'
[[ "$record" =~ $kernel_dependency ]] ||
    fail "linux-image-$arch:$arch depends on no linux-image-<version> package of one version"
unpack "$dir/$arch" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" "${patterns[@]}"

if [[ -n "${own_busybox[$arch]:-}" ]]; then
    record=$(record_of busybox-static)
    [[ "$record" =~ Version:\ ([^$'\n']+) ]] || fail "busybox-static:$arch has no version in apt's record"
    unpack "$dir/$arch-busybox" busybox-static "${BASH_REMATCH[1]}" ./bin/busybox
fi
echo "$dir/$arch"

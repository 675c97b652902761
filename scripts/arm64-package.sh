#!/usr/bin/env bash
# Builds saa1057_VERSION_arm64.deb, the package for a Raspberry Pi or another 64-bit ARM board
# running Debian, on this amd64 machine, and tests it as a Pi user meets it.
#   scripts/arm64-package.sh [WORK-DIR]      (default build-arm64; run as root)
# Two Debian 12 roots under WORK-DIR, made once with debootstrap:
# - build-root, amd64, cross-builds the package with Debian's aarch64 compiler against Debian's
#   multiarch arm64 Qt (qt6-base-dev:arm64 …, cmake/aarch64-linux-gnu-multiarch.cmake); the
#   man pages run the arm64 programs through qemu-user-static. A root of its own, so that the
#   arm64 -dev packages, which pin the versions of the amd64 ones they share files with, never
#   touch this machine's own packages;
# - clean-root, a bare arm64 system run through qemu-user-static, copied afresh for each run,
#   into which apt installs the package, as on a Pi.
# Then:
# - the package's checks of tests/packaging/package_checks.sh that read the package (lintian,
#   contents, postinst, desktop entry and metainfo, man pages), the same as for amd64;
# - installed with apt-get and removed again, nothing left behind (install_remove.sh);
# - installed, the three programs' --version, the sender's --simulate --mhz 98.2 line, the
#   panel running on the offscreen platform, its virtual chip printing the start-up frame, and the
#   web face on the virtual chip serving its page.
# The package ends up in WORK-DIR/saa1057_VERSION_arm64.deb. Needs debootstrap, qemu-user-static, curl
# and the kernel's binfmt handler for arm64 programs (scripts/packages-test.txt), and the
# network to Debian's mirror for the roots and the package's dependencies.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)
work=$(realpath -m "${1:-build-arm64}")
mirror=${SAA1057_DEBIAN_MIRROR:-http://deb.debian.org/debian}
suite=bookworm

fail() { echo "arm64-package.sh: $*" >&2; exit 1; }
[[ $(id -u) -eq 0 ]] || fail "making and entering the arm64 roots needs root: sudo scripts/arm64-package.sh"
for tool in debootstrap qemu-aarch64-static curl; do
    command -v "$tool" > /dev/null || fail "$tool is not installed (scripts/setup.sh test installs it)"
done
grep -qx enabled /proc/sys/fs/binfmt_misc/qemu-aarch64 2> /dev/null ||
    fail "this kernel does not hand arm64 programs to qemu-user-static; run
  sudo update-binfmts --enable qemu-aarch64
(binfmt-support does so at boot on a system that runs systemd)"

mounted=()
cleanup() {
    local at
    for at in "${mounted[@]}"; do umount -l "$at" 2> /dev/null || true; done
}
trap cleanup EXIT
mount_in() {  # ROOT: /proc and the source tree (read-only, as /src) in ROOT
    mkdir -p "$1/src"
    mount -t proc proc "$1/proc" && mounted+=("$1/proc")
    mount --bind "$source_dir" "$1/src" && mounted+=("$1/src")
    mount -o remount,bind,ro "$1/src"
}

# ROOT ARCH PACKAGES [ARM64-PACKAGES]: a root of that architecture with those packages (comma-
# separated) and, in an amd64 root, arm64 ones beside them; made once, and made again for
# another list.
make_root() {
    local root=$1 arch=$2 packages=$3 foreign=${4:-}
    if [[ "$(cat "$root.packages" 2> /dev/null)" == "$arch $packages $foreign" && -x "$root/usr/bin/apt-get" ]]; then
        return
    fi
    echo "making the $arch root $root (a few minutes, once)"
    rm -rf "$root" "$root.partial" "$root.packages"
    mkdir -p "$work"
    debootstrap --arch "$arch" --variant=minbase ${packages:+--include="$packages"} "$suite" \
        "$root.partial" "$mirror" > "$root.log" 2>&1 ||
        fail "debootstrap of $root did not work (is $mirror reachable?): $(tail -3 "$root.log")"
    chroot "$root.partial" sh -c "${foreign:+dpkg --add-architecture arm64 && }apt-get update -qq${foreign:+ &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ${foreign//,/ }}" \
        >> "$root.log" 2>&1 || fail "apt-get in $root did not work: $(tail -3 "$root.log")"
    mv "$root.partial" "$root"
    echo "$arch $packages $foreign" > "$root.packages"
}

# What cross-building needs: the build tools, the cross compiler, the emulator for the man
# pages and Qt's tools (moc) of this machine, the arm64 side of the libraries that
# scripts/packages-run.txt lists, and pkgconf:arm64 for its aarch64-linux-gnu-pkg-config, without
# which cpp-httplib is not found and the package would have no saa1057-web.
make_root "$work/build-root" amd64 build-essential,cmake,ninja-build,pkg-config,file,g++-aarch64-linux-gnu,qemu-user-static,qt6-base-dev-tools \
    qt6-base-dev:arm64,qt6-svg-dev:arm64,libgl-dev:arm64,libcpp-httplib-dev:arm64,pkgconf:arm64
make_root "$work/clean-root" arm64 ""

echo "building the package"
build_root=$work/build-root
mount_in "$build_root"
chroot "$build_root" sh -c 'cmake -S /src -B /build -G Ninja -DCMAKE_TOOLCHAIN_FILE=/src/cmake/aarch64-linux-gnu-multiarch.cmake \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSAA1057_TESTS=OFF -DSAA1057_BENCH=OFF > /build.log 2>&1 &&
    cmake --build /build -j 8 >> /build.log 2>&1 &&
    rm -rf /build/package && cpack -G DEB --config /build/CPackConfig.cmake -B /build/package >> /build.log 2>&1' ||
    fail "the arm64 build did not work: $(tail -20 "$build_root/build.log")"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_root/build/CMakeCache.txt")
deb=$build_root/build/package/saa1057_${version}_arm64.deb
[[ -f "$deb" ]] || fail "cpack made no $(basename "$deb"): $(ls "$build_root/build/package")"
cp "$deb" "$work/"
deb=$work/$(basename "$deb")

echo "checking the package"
checks=$work/checks
rm -rf "$checks" && mkdir -p "$checks/deb"
cp "$deb" "$checks/deb/"
dpkg-deb -x "$deb" "$checks/root"
for check in lintian contents postinst desktop man; do
    tests/packaging/package_checks.sh "$check" "$source_dir" "$build_root/build" "$checks" "$version" > "$checks/$check.log" 2>&1 ||
        fail "the package's check $check: $(cat "$checks/$check.log")"
done

echo "installing it in a clean arm64 root"
root=$work/install-root
rm -rf "$root" && cp -a "$work/clean-root" "$root"
mount_in "$root"
cp "$deb" "$root/tmp/"
# Its dependencies first, as a Pi has most of them already: the check after the removal then
# compares the package's own files, not the libraries that apt leaves installed.
read -ra depends <<< "$(dpkg-deb -f "$deb" Depends | sed -E 's/ *\([^)]*\)//g; s/,/ /g')"
chroot "$root" apt-get install -y -q --no-install-recommends "${depends[@]}" > "$work/depends.log" 2>&1 ||
    fail "apt-get install of the package's dependencies in the arm64 root: $(tail -5 "$work/depends.log")"
chroot "$root" /src/tests/packaging/install_remove.sh "/tmp/$(basename "$deb")" /tmp/install-remove ||
    fail "install and remove in the arm64 root"
chroot "$root" apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")" > "$work/install.log" 2>&1 ||
    fail "apt-get install in the arm64 root: $(tail -5 "$work/install.log")"

failures=0
expect() {  # WHAT EXPECTED ACTUAL
    if [[ "$2" == "$3" ]]; then echo "ok   $1"; else echo "FAIL $1: expected \"$2\", got \"$3\""; failures=$((failures + 1)); fi
}
mkdir -m 700 "$root/tmp/runtime"  # a login's XDG_RUNTIME_DIR, which Qt expects
# A command in the root as a login runs it, with nothing of this machine's environment.
as_login=(chroot "$root" env -i PATH=/usr/bin:/bin HOME=/root XDG_RUNTIME_DIR=/tmp/runtime)
in_root() { "${as_login[@]}" "$@" 2>&1; }
for program in saa1057-send saa1057-panel saa1057-web; do
    expect "$program --version" "$program $version
Copyright (c) 2026 the saa1057 developers
License MIT: free to use, copy, change and pass on; there is no warranty." "$(in_root $program --version)"
done
expect "saa1057-send --simulate --mhz 98.2" "A 0010011001011100 ratio=9820 mhz=98.2" \
    "$(in_root saa1057-send --simulate --mhz 98.2)"
expect "the programs' architecture" "ARM aarch64" \
    "$(file -b "$root"/usr/bin/saa1057-{panel,send,web} | grep -o 'ARM aarch64' | sort -u)"
# The panel with its bus monitor on the offscreen platform: its virtual chip prints the frame
# of the start-up ratio, and the window is still running after 20 s (under emulation it starts
# in a few); timeout's status 124 says it had to be stopped.
# Qt's offscreen platform may say on standard error what it cannot do (raise a window); no
# message of the panel's own may be there.
said=$("${as_login[@]}" timeout 20 saa1057-panel --simulate -platform offscreen 2> "$work/panel.stderr") && status=0 || status=$?
expect "saa1057-panel --simulate -platform offscreen: running until stopped" "124" "$status"
expect "saa1057-panel --simulate -platform offscreen: the start-up frame on standard output" \
    "A 0010101000110000 ratio=10800 mhz=108" "$said"
expect "saa1057-panel --simulate -platform offscreen: no message of its own" "" "$(grep saa1057 "$work/panel.stderr")"

# The web face on the virtual chip, as on a Pi without a screen: the page at the address it
# prints answers this machine (the root shares its loopback) through its login, and the start-up
# frame is printed.
"${as_login[@]}" timeout 30 saa1057-web --simulate --listen 127.0.0.1:0 > "$work/web.stdout" 2> "$work/web.stderr" &
web=$!
address=
for _ in $(seq 300); do
    address=$(sed -n 's/^saa1057-web: open //p' "$work/web.stderr")
    [[ -n $address ]] && break
    sleep 0.1
done
answer=$(curl -s -L -b '' -o /dev/null -w '%{http_code}' --max-time 10 "${address:-http://127.0.0.1:1/}") || true
[[ $answer == 200 ]] || echo "saa1057-web said: $(cat "$work/web.stderr")"
expect "saa1057-web --simulate: the page at the address it prints" "200" "$answer"
kill "$web" 2> /dev/null || true  # timeout passes it on: the web face ends as on Ctrl+C
wait "$web" || true
expect "saa1057-web --simulate: the start-up frame on standard output" \
    "A 0010101000110000 ratio=10800 mhz=108" "$(cat "$work/web.stdout")"

((failures == 0)) || fail "$failures check(s) of the installed package failed"
echo "the arm64 package passed: $deb"

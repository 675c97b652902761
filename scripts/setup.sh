#!/usr/bin/env bash
# Installs what the project needs on Debian 12 (only what is missing) and builds it into build/.
#   setup.sh run    what building and running need (scripts/packages-run.txt); builds the programs
#   setup.sh test   that and what the tests need (scripts/packages-test.txt); builds everything
set -euo pipefail
cd "$(dirname "$0")/.."

case ${1:-} in
    run) lists=(scripts/packages-run.txt) tests=OFF targets=(--target saa1057-panel saa1057-send) ;;
    test) lists=(scripts/packages-run.txt scripts/packages-test.txt) tests=ON targets=() ;;
    *) echo "usage: scripts/setup.sh run|test" >&2; exit 2 ;;
esac

# apt-get and dpkg need root: through sudo when not root. A Debian installed with a root
# password has no sudo; say what to do rather than "sudo: command not found".
as_root() {
    if [[ $(id -u) -eq 0 ]]; then
        "$@"
    elif command -v sudo > /dev/null; then
        sudo "$@"
    else
        echo "scripts/setup.sh: installing packages needs root, and sudo is not installed. Run it as root," \
            "or install sudo once: su -c 'apt-get install sudo && adduser $(id -un) sudo', then log in again." >&2
        exit 1
    fi
}

# A package of another architecture (NAME:ARCH) needs apt to know ARCH; a guest package
# (NAME:ARCH guest) is downloaded later, not installed.
for arch in $(cat "${lists[@]}" | sed -nE 's/^[^# ]+:([a-z0-9]+)( guest)?$/\1/p' | sort -u); do
    if ! grep -qx "$arch" <<< "$(dpkg --print-foreign-architectures)"; then
        echo "Adding the $arch architecture to apt"
        as_root dpkg --add-architecture "$arch"
        as_root apt-get update -qq
    fi
done

missing=()
while read -r package; do
    [[ -z "$package" || "$package" == \#* || "$package" == *' guest' ]] && continue
    [[ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" == "install ok installed" ]] || missing+=("$package")
done < <(cat "${lists[@]}")

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    # Through env: sudo resets the environment, and a variable set before it would not reach apt.
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSAA1057_TESTS=$tests -DSAA1057_BENCH=$tests > /dev/null
cmake --build build "${targets[@]}"

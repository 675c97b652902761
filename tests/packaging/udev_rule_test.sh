#!/usr/bin/env bash
# The package's udev rule as udev applies it to a GPIO chip, with `udevadm test` on a stand-in
# gpiochip0 in a private /sys: on Debian (no group gpio) and beside Raspberry Pi OS's own rule
# and group. Needs root for the private mounts; skips (status 77) with one line otherwise.
#   udev_rule_test.sh PACKAGE-ROOT
set -euo pipefail
rule=$1/usr/lib/udev/rules.d/60-saa1057-gpio.rules

fail() { echo "FAILED: $*"; exit 1; }
skip() { echo "SKIPPED: $*"; exit 77; }
[[ -f $rule ]] || fail "the package has no $rule"
command -v udevadm > /dev/null || fail "udevadm is missing: install udev"
[[ $(id -u) -eq 0 ]] || skip "udevadm test on a stand-in chip needs root for its private mounts"

# What udev does to the chip with the rules of this machine, the package's rule and the rules
# given as lines, when /etc/group has the extra lines given: each GROUP and MODE a rule sets,
# in order, and a group udev does not know, then the device's tags in alphabetical order.
applied() {  # EXTRA-RULES EXTRA-GROUPS
    unshare --mount --propagation private bash -euo pipefail -c '
        rule=$1 extra_rules=$2 extra_groups=$3
        mount -t tmpfs saa1057-test /etc/udev/rules.d
        cp "$rule" /etc/udev/rules.d/
        [[ -z $extra_rules ]] || echo "$extra_rules" > /etc/udev/rules.d/99-com.rules
        mount -t tmpfs saa1057-test /run
        cp /etc/group /run/group && echo -n "$extra_groups" >> /run/group
        mount --bind /run/group /etc/group
        mount -t tmpfs saa1057-test /sys
        chip=/sys/devices/platform/gpio-sim.0/gpiochip0
        mkdir -p $chip /sys/bus/gpio
        printf "MAJOR=254\nMINOR=0\nDEVNAME=gpiochip0\n" > $chip/uevent
        ln -s ../../../../bus/gpio $chip/subsystem
        # The node and its links would be made in /dev: a private one, kept empty.
        mount -t tmpfs saa1057-test /dev
        SYSTEMD_DEVICE_VERIFY_SYSFS=0 udevadm test $chip 2>&1' _ "$rule" "$1" "$2" |
        sed -nE 's/^gpiochip0: (.*rules:[0-9]+ (GROUP|MODE) .*|.*Unknown group.*)/\1/p; s/^TAGS=:(.*):$/\1/p' |
        while IFS= read -r line; do
            [[ $line == *" "* ]] && echo "$line" || echo "tags: $(tr ':' '\n' <<< "$line" | sort | paste -sd ' ')"
        done
}

status=0
check() {  # WHAT EXPECTED EXTRA-RULES EXTRA-GROUPS
    local got
    got=$(applied "$3" "$4")
    if [[ "$got" != "$2" ]]; then
        echo "FAILED: $1"$'\n'"--- expected"$'\n'"$2"$'\n'"--- got"$'\n'"$got"
        status=1
    fi
}

check "Debian: the group plugdev (46) and the seat's user" \
"/etc/udev/rules.d/60-saa1057-gpio.rules:10 GROUP 46
/etc/udev/rules.d/60-saa1057-gpio.rules:10 MODE 0660
tags: seat uaccess" "" ""

check "Raspberry Pi OS: its later rule gives the chip to its group gpio, the seat's user keeps it" \
"/etc/udev/rules.d/60-saa1057-gpio.rules:10 GROUP 46
/etc/udev/rules.d/60-saa1057-gpio.rules:10 MODE 0660
/etc/udev/rules.d/99-com.rules:1 GROUP 997
/etc/udev/rules.d/99-com.rules:1 MODE 0660
tags: seat uaccess" 'SUBSYSTEM=="gpio", GROUP="gpio", MODE="0660"' $'gpio:x:997:\n'

((status == 0)) && echo "udev rule: plugdev and the seat's user on Debian, gpio on Raspberry Pi OS"
exit $status

#!/usr/bin/env bash
# The Debian package and the install tree, checked as a user and Debian's tools meet them.
#   package_checks.sh CHECK SOURCE-DIR BUILD-DIR WORK-DIR VERSION
# CHECK is one of: build (cpack, then the package unpacked with dpkg-deb -x; the others read
# what it left in WORK-DIR), lintian, contents, readme-links, postinst, programs, desktop, man, install-tree,
# install-remove, udev, text-fit, service. Exit status 77 (a skip for ctest) only where install-remove,
# udev or text-fit cannot be root, or udev and text-fit cannot mount privately (in a chroot).
set -euo pipefail
check=$1
source_dir=$2
build=$3
work=$4
version=$5
here=$(cd "$(dirname "$0")" && pwd)

fail() { echo "FAILED: $*"; exit 1; }
skip() { echo "SKIPPED: $*"; exit 77; }
# WHAT: skips unless WHAT can mount in a namespace of its own: root, and not in a chroot, whose
# / is no mount point that unshare could make private.
need_private_mounts() {
    [[ $(id -u) -eq 0 ]] || skip "$1 needs root for its private mounts"
    local said
    said=$(unshare --mount --propagation private true 2>&1) ||
        skip "$1 needs a mount namespace of its own, which cannot be made here (in a chroot?): $said"
}
# Two texts that must be the same, shown whole when they are not.
same() {  # WHAT EXPECTED ACTUAL
    [[ "$2" == "$3" ]] || fail "$1"$'\n'"--- expected"$'\n'"$2"$'\n'"--- got"$'\n'"$3"
}
# The README's table of what goes where is the list: each file in backticks in the first column
# of its rows; the programs have mode 755, every other file 644.
expected_files=$(awk '/^What goes where/ { table = 1 } table && /^\| `/ { split($0, cells, "|"); print cells[2] }
                      table && /^$/ && seen++ { exit }' "$source_dir/README.md" |
                 grep -oE '`[^`]+`' | tr -d '`' |
                 awk '{ printf "%s %s\n", ($0 ~ /^bin\//) ? 755 : 644, $0 }' | sort -k2)
[[ -n $expected_files ]] || fail "no table of installed files after \"What goes where\" in $source_dir/README.md"
root=$work/root
deb() {
    compgen -G "$work/deb/saa1057_*.deb" || fail "no package in $work/deb: the package_build test makes it"
}

# Runs each "command line => expected output" of the table on standard input, from folder $1.
run_table() {  # FOLDER
    local line command expected output
    while IFS= read -r line; do
        command=${line% => *}
        expected=${line#* => }
        output=$(cd "$1" && eval "$command" 2>&1) || fail "$command: exit status $?: $output"
        same "$command" "$expected" "$output"
    done
}

case $check in
build)
    rm -rf "$work/deb" "$root" && mkdir -p "$work"
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" > "$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log"; fail "cpack -G DEB"; }
    package=$(deb)
    same "package file" "saa1057_${version}_$(dpkg --print-architecture).deb" "$(basename "$package")"
    dpkg-deb -x "$package" "$root"
    ;;
lintian)
    # Every finding of lintian's levels error and warning; a warning the package's notes
    # (docs/packaging.md) name and explain is known, any other finding fails.
    report=$(lintian --no-override "$(deb)" 2>&1) || true
    findings=$(grep -E '^[EW]: ' <<< "$report" || true)
    known=$(sed -n '/^## What lintian says/,/^#/p' "$source_dir/docs/packaging.md" | grep -E '^- ' |
            grep -oE '`[a-z0-9-]+`' | tr -d '`' || true)
    unexplained=$(grep -E '^E: ' <<< "$findings" || true)
    while read -r level package tag rest; do
        [[ -n "$level" && "$level" == W: ]] || continue
        grep -qx "$tag" <<< "$known" || unexplained+=$'\n'"$level $package $tag $rest"
    done <<< "$findings"
    [[ -z "${unexplained//$'\n'/}" ]] || fail "lintian findings docs/packaging.md does not explain:$unexplained"
    echo "lintian: no errors; warnings: ${findings:-none}"
    ;;
contents)
    # dpkg-deb -c: "-rwxr-xr-x root/root 183632 2026-12-22 17:37 ./usr/bin/saa1057-panel"
    listing=$(dpkg-deb -c "$(deb)")
    owners=$(awk '{print $2}' <<< "$listing" | sort -u)
    same "owner of every file" "root/root" "$owners"
    files=$(awk '/^-/ { mode = 0; for (i = 2; i <= 10; i++) mode = mode * 2 + (substr($1, i, 1) != "-")
                        path = $6; sub(/^[.]\/usr\//, "", path); printf "%o %s\n", mode, path }' <<< "$listing" |
            sort -k2)
    same "files in the package" "$expected_files" "$files"
    same "control fields" "saa1057 $version electronics optional" \
         "$(dpkg-deb -f "$(deb)" Package Version Section Priority | awk '{printf "%s%s", (NR > 1 ? " " : ""), $2}')"
    same "the package's Description names both ways to the chip" \
         "on a PC parallel port through the kernel's ppdev driver, or|on three Linux GPIO lines (a Raspberry Pi's header, another board's or a USB" \
         "$(dpkg-deb -f "$(deb)" Description | grep -oE 'on a PC parallel port.*|on three Linux GPIO lines.*' | paste -sd '|')"
    # The user's part of the README: up to its development section.
    same "the installed README's sections" "## Try it|## Install|## Run it|## Wire it|## When it does not work" \
         "$(grep '^## ' "$root/usr/share/doc/saa1057/README.md" | paste -sd '|')"
    same "the copyright file's licence" "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Files: *
Copyright: 2026 the saa1057 developers
License: Expat
License: Expat
 Permission is hereby granted, free of charge, to any person obtaining a copy" \
         "$(grep -E '^(Format|Files|Copyright|License):|^ Permission' "$root/usr/share/doc/saa1057/copyright")"
    # Computed from the binaries by dpkg-shlibdeps (the versions follow the libraries), and the
    # window's fonts.
    depends=$(dpkg-deb -f "$(deb)" Depends | tr ',' '\n' | awk '{print $1}' | sort)
    same "the packages it depends on" "fonts-dejavu-core
fonts-liberation
libc6
libcpp-httplib0.11
libgcc-s1
libqt6core6
libqt6gui6
libqt6widgets6
libstdc++6" "$depends"
    ;;
postinst)
    # It tells how to join the groups and changes nothing: stand-ins for every command that
    # could change a group record each call.
    mkdir -p "$work/postinst/bin"
    dpkg-deb -e "$(deb)" "$work/postinst/control"
    for command in adduser usermod groupadd gpasswd addgroup; do
        printf '#!/bin/sh\necho "%s $*" >> "%s"\n' "$command" "$work/postinst/calls" > "$work/postinst/bin/$command"
        chmod +x "$work/postinst/bin/$command"
    done
    rm -f "$work/postinst/calls"
    # As dpkg calls it on the first install: the version configured before is empty.
    said=$(PATH="$work/postinst/bin:$PATH" "$work/postinst/control/postinst" configure "") || fail "postinst configure: status $?"
    same "postinst configure" "saa1057: to drive the hardware without root, join the group that owns it, then log in again:
  parallel port (/dev/parport0, usually group lp):  sudo usermod -aG lp YOUR-NAME
  GPIO lines (/dev/gpiochipN, group plugdev):       sudo usermod -aG plugdev YOUR-NAME
    (the user at the machine's screen may use them without; Raspberry Pi OS: group gpio).
    GPIO chips there already take the new rule at the next boot, or at once by the two commands
    in /usr/share/doc/saa1057/README.Debian." "$said"
    # An upgrade, and the rest: the advice was given once already.
    for arguments in "configure 0.9.0" "abort-upgrade 1.0"; do  # each split into its two words
        said=$(PATH="$work/postinst/bin:$PATH" "$work/postinst/control/postinst" $arguments) || fail "postinst $arguments: status $?"
        same "postinst $arguments" "" "$said"
    done
    [[ ! -e "$work/postinst/calls" ]] || fail "postinst ran: $(cat "$work/postinst/calls")"
    ;;
readme-links)
    # Every link of the installed README leads to one of its sections (GitHub's names for its
    # headings), to a file the package installs, or to the web.
    doc=$root/usr/share/doc/saa1057
    sections=$(sed -nE 's/^#+ //p' "$doc/README.md" | tr 'A-Z' 'a-z' | sed -E 's/[^a-z0-9 -]//g; s/ /-/g')
    targets=$(grep -oE '\]\([^)]*\)' "$doc/README.md" | sed -E 's/^\]\(//; s/\)$//' | sort -u)
    [[ -n $targets ]] || fail "no links in $doc/README.md"
    while IFS= read -r target; do
        case $target in
        http://* | https://*) ;;
        \#*) grep -qxF "${target#\#}" <<< "$sections" ||
                fail "the installed README links to $target, a section it does not hold" ;;
        /*) [[ -f $root$target ]] || fail "the installed README links to $target, which the package does not install" ;;
        *) [[ -f $doc/$target ]] || fail "the installed README links to $target, not installed beside it" ;;
        esac
    done <<< "$targets"
    ;;
programs)
    run_table "$root/usr/bin" <<TABLE
./saa1057-send --version | paste -sd '|' => saa1057-send $version|Copyright (c) 2026 the saa1057 developers|License MIT: free to use, copy, change and pass on; there is no warranty.
./saa1057-panel --version | paste -sd '|' => saa1057-panel $version|Copyright (c) 2026 the saa1057 developers|License MIT: free to use, copy, change and pass on; there is no warranty.
./saa1057-web --version | paste -sd '|' => saa1057-web $version|Copyright (c) 2026 the saa1057 developers|License MIT: free to use, copy, change and pass on; there is no warranty.
{ ./saa1057-web --listen 127.0.0.1:99999; echo "status \$?"; } 2>&1 | paste -sd '|' => saa1057-web: --listen "127.0.0.1:99999": write it as ADDRESS:PORT, an IPv4 address (0.0.0.0 for every one) or an IPv6 one in brackets, and a port from 0 to 65535.|(see saa1057-web --help)|status 2
./saa1057-send --simulate --mhz 98.2 => A 0010011001011100 ratio=9820 mhz=98.2
./saa1057-send --simulate --word-b 1100000100000000 => B 1100000100000000 reference="1 Khz Reference frequency" current="0.023" load-mode="Load mode - asynchronous" phase-mode="Automatic off" current-switching="Current always on" test-pin="1"
TABLE
    ;;
desktop)
    apps=$root/usr/share/applications
    entry=$(compgen -G "$apps/*.desktop") || fail "no desktop entry in $apps"
    id=$(basename "$entry" .desktop)
    same "desktop-file-validate $entry" "" "$(desktop-file-validate "$entry" 2>&1)"
    metainfo=$root/usr/share/metainfo/$id.metainfo.xml
    appstreamcli validate --no-net "$metainfo" > "$work/appstream.log" 2>&1 ||
        fail "appstreamcli validate --no-net $metainfo: $(cat "$work/appstream.log")"
    same "the programs the entry starts" "Exec=saa1057-panel
Exec=saa1057-panel --simulate" "$(grep '^Exec=' "$entry")"
    same "the entry's action for a machine without the hardware" "[Desktop Action simulate]
Name=Try with the virtual chip
Exec=saa1057-panel --simulate" "$(sed -n '/^\[Desktop Action simulate\]$/,/^Exec=/p' "$entry")"
    same "the entry's Comment" "Comment=Tune an SAA1057 radio PLL synthesizer wired to the parallel port or to GPIO lines" \
         "$(grep '^Comment=' "$entry")"
    same "the metainfo's licence" "<project_license>MIT</project_license>" "$(grep -o '<project_license>.*</project_license>' "$metainfo")"
    same "the metainfo's release" "<release version=\"$version\"" "$(grep -o '<release version="[^"]*"' "$metainfo")"
    same "the entry's icon" "Icon=$id" "$(grep '^Icon=' "$entry")"
    [[ -f "$root/usr/share/icons/hicolor/scalable/apps/$id.svg" ]] || fail "no icon $id.svg in the hicolor theme"
    same "the icon for menus that take no SVG" "PNG image data, 48 x 48, 8-bit/color RGBA, non-interlaced" \
         "$(file -b "$root/usr/share/icons/hicolor/48x48/apps/$id.png")"
    same "the metainfo's launchable" "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
         "$(grep -o '<launchable.*</launchable>' "$metainfo")"
    ;;
man)
    # Renders without a warning, and has the sections a reader looks for, in order.
    declare -A sections=(
        [saa1057-send]="NAME SYNOPSIS DESCRIPTION OPTIONS OUTPUT EXIT-STATUS HARDWARE EXAMPLES FILES COPYRIGHT SEE-ALSO"
        [saa1057-panel]="NAME SYNOPSIS DESCRIPTION OPTIONS KEYBOARD OUTPUT EXIT-STATUS HARDWARE EXAMPLES FILES COPYRIGHT SEE-ALSO"
        [saa1057-web]="NAME SYNOPSIS DESCRIPTION OPTIONS OUTPUT EXIT-STATUS HARDWARE EXAMPLES FILES COPYRIGHT SEE-ALSO"
    )
    for program in "${!sections[@]}"; do
        page=$root/usr/share/man/man1/$program.1.gz
        # Both on a UTF-8 terminal and on one without (a fresh system's root has no locale).
        for locale in C.UTF-8 C; do
            warnings=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" 2>&1 > /dev/null)
            same "warnings of man -l $page in the $locale locale" "" "$warnings"
        done
        text=$(LC_ALL=C MANWIDTH=80 man -l "$page" 2> /dev/null)
        same "sections of $program(1)" "${sections[$program]}" \
             "$(grep -E '^[A-Z][A-Z ]+$' <<< "$text" | tr ' ' - | paste -sd ' ')"
        same "the copyright of $program(1)" \
             "COPYRIGHT Copyright (c) 2026 the saa1057 developers License MIT: free to use, copy, change and pass on; there is no warranty." \
             "$(sed -n '/^COPYRIGHT$/,/^SEE ALSO$/p' <<< "$text" | sed '$d' | tr -s ' \n' '  ' | sed 's/ $//')"
        # No word is broken at a line's end (groff turns hyphenation back on after each
        # example unless told not to), at any width a terminal may have.
        for width in 30 40 50 60 70 80 90 100 120 150; do
            broken=$(LC_ALL=C.UTF-8 MANWIDTH=$width man -l "$page" 2> /dev/null | grep -E '[[:alnum:]][-‐]$' || true)
            same "words broken at the line's end in $program(1) at MANWIDTH=$width" "" "$broken"
        done
    done
    ;;
service)
    # The unit as systemd reads it, from the unpacked package, and its exposure as systemd rates
    # its hardening; not enabled by anything the package runs.
    unit=$root/usr/lib/systemd/system/saa1057-web.service
    [[ -f $unit ]] || fail "no $unit"
    # Verified against this system's units, its program the package's own.
    mkdir -p "$work/service"
    sed "s|^ExecStart=/usr/bin/|ExecStart=$root/usr/bin/|" "$unit" > "$work/service/saa1057-web.service"
    said=$(systemd-analyze verify --man=no "$work/service/saa1057-web.service" 2>&1) ||
        fail "systemd-analyze verify: $said"
    same "systemd-analyze verify" "" "$said"
    exposure=$(systemd-analyze security --offline=yes "$work/service/saa1057-web.service" 2>&1 |
               sed -n 's/.*Overall exposure level for saa1057-web.service: \([0-9.]*\) .*/\1/p')
    [[ -n $exposure ]] || fail "no exposure level from systemd-analyze security"
    awk -v e="$exposure" 'BEGIN { exit !(e <= 2.0) }' || fail "exposure $exposure, more than 2.0 (OK)"
    echo "exposure level $exposure"
    ;;
install-tree)
    prefix=$work/prefix
    rm -rf "$prefix" && mkdir -p "$work"
    cmake --install "$build" --prefix "$prefix" > "$work/install.log" || fail "cmake --install: $(cat "$work/install.log")"
    same "files under the prefix" "$expected_files" "$(cd "$prefix" && find . -type f -printf '%m %P\n' | sort -k2)"
    run_table "$prefix/bin" <<TABLE
./saa1057-send --simulate --ratio 9820 => A 0010011001011100 ratio=9820 mhz=98.2
./saa1057-panel --version | sed -n 1p => saa1057-panel $version
./saa1057-web --version | sed -n 1p => saa1057-web $version
TABLE
    ;;
install-remove)
    "$here/install_remove.sh" "$(deb)" "$work/install-remove"
    ;;
udev)
    need_private_mounts "udevadm test on a stand-in chip"
    "$here/udev_rule_test.sh" "$root"
    ;;
text-fit)
    # A Debian 12 with only the package and what it depends on (debootstrap's minbase, made
    # once and kept in the build tree with apt's lists and the packages it fetched, so that only
    # the first run needs Debian's mirror), where the window's texts must fit their boxes.
    need_private_mounts "a system of its own to install the package on"
    command -v debootstrap > /dev/null || fail "debootstrap is missing: install debootstrap"
    mirror=${SAA1057_DEBIAN_MIRROR:-http://deb.debian.org/debian}
    base=$build/minbase/bookworm.tar
    if [[ ! -f $base ]]; then
        rm -rf "$build/minbase/new" && mkdir -p "$build/minbase/new"
        debootstrap --variant=minbase bookworm "$build/minbase/new" "$mirror" > "$work/debootstrap.log" 2>&1 ||
            fail "debootstrap bookworm from $mirror: $(tail -5 "$work/debootstrap.log")"
        tar -C "$build/minbase/new" -cf "$base.part" . && mv "$base.part" "$base" && rm -rf "$build/minbase/new"
    fi
    system=$work/minbase
    rm -rf "$system" && mkdir -p "$system" "$build/minbase/archives/partial" "$build/minbase/lists/partial"
    tar -C "$system" -xf "$base"
    cp "$(deb)" "$build/tests/saa1057-text-fit" "$system/tmp/"
    cp /etc/resolv.conf "$system/etc/resolv.conf"
    # Mounted in a namespace of its own, so that nothing stays mounted after it.
    said=$(unshare --mount --propagation private bash -euo pipefail -c '
        system=$1 cache=$2 package=/tmp/$3
        mount --rbind /dev "$system/dev" && mount -t proc proc "$system/proc"
        mount --bind "$cache/archives" "$system/var/cache/apt/archives"
        mount --bind "$cache/lists" "$system/var/lib/apt/lists"
        apt=(chroot "$system" env DEBIAN_FRONTEND=noninteractive apt-get -y -q --no-install-recommends)
        log=$system/tmp/apt.log
        # The kept lists first; fresh ones when they name what the mirror no longer has.
        install_package() { "${apt[@]}" install "$package" >> "$log" 2>&1; }
        if ! { compgen -G "$system/var/lib/apt/lists/*_Packages" > /dev/null && install_package; } &&
           ! { "${apt[@]}" update >> "$log" 2>&1 && install_package; }; then
            echo "apt-get could not install the package: $(tail -5 "$log")"
            exit 0
        fi
        mkdir -m 700 "$system/tmp/runtime"
        chroot "$system" env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp/runtime /tmp/saa1057-text-fit 2>&1 || true' _ "$system" "$build/minbase" "$(basename "$(deb)")" 2>&1) ||
        said+=" (status $?)"
    same "the window's texts on a system with only the package's dependencies" "36 texts measured, 0 do not fit
the monitor's and the dialogs' texts in a proportional face" "$said"
    # Passed: the system (570 MB) goes; the download it was made from stays for the next run.
    rm -rf "$system"
    ;;
*)
    fail "no check $check"
    ;;
esac
echo "$check: passed"

#!/usr/bin/env bash
# The Debian package and the install tree, checked as a user and Debian's tools meet them.
#   package_checks.sh CHECK SOURCE-DIR BUILD-DIR WORK-DIR VERSION
# CHECK is one of: build (cpack, then the package unpacked with dpkg-deb -x; the others read
# what it left in WORK-DIR), lintian, contents, postinst, programs, desktop, man, install-tree,
# install-remove. Exit status 77 (a skip for ctest) only where install-remove cannot be root.
set -euo pipefail
check=$1
source_dir=$2
build=$3
work=$4
version=$5
here=$(cd "$(dirname "$0")" && pwd)

fail() { echo "FAILED: $*"; exit 1; }
skip() { echo "SKIPPED: $*"; exit 77; }
# Two texts that must be the same, shown whole when they are not.
same() {  # WHAT EXPECTED ACTUAL
    [[ "$2" == "$3" ]] || fail "$1"$'\n'"--- expected"$'\n'"$2"$'\n'"--- got"$'\n'"$3"
}
expected_files=$(grep -v '^#' "$here/installed_files.txt")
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
    # Every finding of lintian's levels error and warning; a warning the README names and
    # explains is known, any other finding fails.
    report=$(lintian --no-override "$(deb)" 2>&1) || true
    findings=$(grep -E '^[EW]: ' <<< "$report" || true)
    known=$(sed -n '/^### What lintian says/,/^#/p' "$source_dir/README.md" | grep -E '^- ' |
            grep -oE '`[a-z0-9-]+`' | tr -d '`' || true)
    unexplained=$(grep -E '^E: ' <<< "$findings" || true)
    while read -r level package tag rest; do
        [[ -n "$level" && "$level" == W: ]] || continue
        grep -qx "$tag" <<< "$known" || unexplained+=$'\n'"$level $package $tag $rest"
    done <<< "$findings"
    [[ -z "${unexplained//$'\n'/}" ]] || fail "lintian findings the README does not explain:$unexplained"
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
    # Computed from the binaries by dpkg-shlibdeps; the versions follow the libraries.
    depends=$(dpkg-deb -f "$(deb)" Depends | tr ',' '\n' | awk '{print $1}' | sort)
    same "the packages it depends on" "libc6
libgcc-s1
libqt6core6
libqt6gui6
libqt6svg6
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
  GPIO lines (/dev/gpiochipN, group gpio):          sudo groupadd -f -r gpio && sudo usermod -aG gpio YOUR-NAME" "$said"
    # An upgrade, and the rest: the advice was given once already.
    for arguments in "configure 0.9.0" "abort-upgrade 1.0"; do  # each split into its two words
        said=$(PATH="$work/postinst/bin:$PATH" "$work/postinst/control/postinst" $arguments) || fail "postinst $arguments: status $?"
        same "postinst $arguments" "" "$said"
    done
    [[ ! -e "$work/postinst/calls" ]] || fail "postinst ran: $(cat "$work/postinst/calls")"
    ;;
programs)
    run_table "$root/usr/bin" <<TABLE
./saa1057-send --version => saa1057-send $version
./saa1057-panel --version => saa1057-panel $version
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
    same "the program the entry starts" "Exec=saa1057-panel" "$(grep '^Exec=' "$entry")"
    same "the entry's icon" "Icon=$id" "$(grep '^Icon=' "$entry")"
    [[ -f "$root/usr/share/icons/hicolor/scalable/apps/$id.svg" ]] || fail "no icon $id.svg in the hicolor theme"
    same "the metainfo's launchable" "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
         "$(grep -o '<launchable.*</launchable>' "$metainfo")"
    ;;
man)
    # Renders without a warning, and has the sections a reader looks for, in order.
    declare -A sections=(
        [saa1057-send]="NAME SYNOPSIS DESCRIPTION OPTIONS OUTPUT EXIT-STATUS HARDWARE EXAMPLES FILES SEE-ALSO"
        [saa1057-panel]="NAME SYNOPSIS DESCRIPTION OPTIONS OUTPUT EXIT-STATUS HARDWARE FILES SEE-ALSO"
    )
    for program in "${!sections[@]}"; do
        page=$root/usr/share/man/man1/$program.1.gz
        warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 > /dev/null)
        same "warnings of man -l $page" "" "$warnings"
        text=$(LC_ALL=C MANWIDTH=80 man -l "$page" 2> /dev/null)
        same "sections of $program(1)" "${sections[$program]}" \
             "$(grep -E '^[A-Z][A-Z ]+$' <<< "$text" | tr ' ' - | paste -sd ' ')"
    done
    ;;
install-tree)
    prefix=$work/prefix
    rm -rf "$prefix" && mkdir -p "$work"
    cmake --install "$build" --prefix "$prefix" > "$work/install.log" || fail "cmake --install: $(cat "$work/install.log")"
    same "files under the prefix" "$expected_files" "$(cd "$prefix" && find . -type f -printf '%m %P\n' | sort -k2)"
    run_table "$prefix/bin" <<TABLE
./saa1057-send --simulate --ratio 9820 => A 0010011001011100 ratio=9820 mhz=98.2
./saa1057-panel --version => saa1057-panel $version
TABLE
    ;;
install-remove)
    "$here/install_remove.sh" "$(deb)" "$work/install-remove"
    ;;
*)
    fail "no check $check"
    ;;
esac
echo "$check: passed"

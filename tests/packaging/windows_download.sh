#!/usr/bin/env bash
# The Windows download under Wine: cross-builds the programs for 64-bit or 32-bit Windows, makes
# the installer and the zip with cpack, installs silently into a fresh prefix, checks the
# files, the Start-menu entries and the Apps list's entry, starts the installed window on the
# virtual chip, uninstalls silently and compares the prefix before and after; then unpacks the
# zip and runs its sender.
# The pages a silent install skips come last: the installer and the uninstaller driven by real X
# input, read from outside by tests/wine/panel_probe.cpp.
#   windows_download.sh SOURCE-DIR WORK-DIR VERSION BITS     (BITS 64 or 32)
# Exit status 77 (a skip for ctest) only where Wine, the cross compiler or makensis is missing.
set -uo pipefail
source_dir=$1
work=$2
version=$3
bits=$4

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }
# Each kind's compiler, installer, Wine and prefix kind, as `file` names the installer.
case $bits in
    64) machine=x86_64 kind=win64 wine=/usr/lib/wine/wine64 wine_package=wine64 pe="PE32+ executable (GUI) x86-64" library=inpoutx64.dll
        export WINEARCH=win64 ;;
    32) machine=i686 kind=win32 wine=/usr/lib/wine/wine wine_package=wine32:i386 pe="PE32 executable (GUI) Intel 80386" library=inpout32.dll
        export WINEARCH=win32 ;;
    *) echo "usage: windows_download.sh SOURCE-DIR WORK-DIR VERSION 64|32" >&2; exit 2 ;;
esac
command -v "$machine-w64-mingw32-g++-posix" > /dev/null || skip "the mingw-w64 cross compiler for $machine is not installed"
[[ -x "$wine" ]] || skip "$wine_package is not installed"
command -v makensis > /dev/null || skip "makensis (package nsis) is not installed"
command -v lnkinfo > /dev/null || skip "lnkinfo (package liblnk-utils) is not installed"
for tool in Xvfb xdotool; do command -v "$tool" > /dev/null || skip "$tool is not installed"; done

set -e
mkdir -p "$work"
cmake -S "$source_dir" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-$machine.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSAA1057_PANEL=OFF -DSAA1057_TESTS=OFF -DSAA1057_BENCH=OFF > "$work/configure.log" || fail "configure: $(tail -5 "$work/configure.log")"
cmake --build "$work/build" > "$work/build.log" || fail "build: $(tail -20 "$work/build.log")"
rm -rf "$work/packages"
# makensis runs with -WX: any warning of it fails here.
(cd "$work/build" && cpack -B "$work/packages" > "$work/cpack.log" 2>&1) || fail "cpack: $(tail -20 "$work/cpack.log")"
set +e

name=saa1057-$version-$kind
installer=$work/packages/$name.exe
zip=$work/packages/$name.zip
failures=0
pass() { echo "ok   $*"; }
miss() { echo "FAIL $*"; failures=$((failures + 1)); }
same() {  # WHAT EXPECTED ACTUAL
    if [[ "$2" == "$3" ]]; then pass "$1"; else miss "$1:"$'\n'"--- expected"$'\n'"$2"$'\n'"--- got"$'\n'"$3"; fi
}
[[ -f "$installer" && -f "$zip" ]] || fail "cpack made no $name.exe and $name.zip: $(ls "$work/packages")"
same "the installer's kind" "$pe" "$(file -b "$installer" | grep -o "^$pe")"

files="LICENSE.txt
README.txt
saa1057-panel.exe
saa1057-send.exe
saa1057.ico"

export WINEPREFIX="$work/prefix" WINEDEBUG=-all PATH="/usr/lib/wine:$PATH"
# No Linux menu entries for the shortcuts (winemenubuilder), no Mono or Gecko to install.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY
wine_run() { timeout 120 "$wine" "$@" 2>&1 | tr -d '\r'; wineserver -w; }
source "$source_dir/tests/support/wine_prefix.sh"
fresh_prefix "$work/prefix" || exit 1
user=$(wine_run cmd /c echo %USERNAME%)
home=$WINEPREFIX/drive_c/users/$user
# What a prefix holds: every file and folder of drive C (but the Temp folders) and every
# registry key.
snapshot() {
    (cd "$WINEPREFIX" && find drive_c -path '*/Temp' -prune -o -print &&
        grep -h '^\[' user.reg system.reg userdef.reg | sed 's/\] [0-9]*$/]/') | sort
}
snapshot > "$work/before.txt"

# The silent install: per user, with no administrator rights asked for.
said=$(wine_run "$installer" /S)
same "the silent install says nothing" "" "$said"
folder=$home/AppData/Local/Programs/saa1057
same "the files in $folder" "$files
Uninstall.exe" "$(ls "$folder" 2> /dev/null | LC_ALL=C sort -f)"
rm -rf "$work/installed" && cp -a "$folder" "$work/installed"  # for the zip's files
# Built with debugging information (RelWithDebInfo), installed without it.
for program in saa1057-panel.exe saa1057-send.exe; do
    same "$program installed stripped" "0" "$("$machine-w64-mingw32-objdump" -h "$folder/$program" | grep -c '\.debug_')"
done
programs_folder='C:\users\'$user'\AppData\Local\Programs\saa1057'
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\saa1057'
same "the Apps list's entry $key" "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\saa1057
    DisplayIcon    REG_SZ    $programs_folder\\saa1057.ico
    DisplayName    REG_SZ    SAA1057 panel
    DisplayVersion    REG_SZ    $version
    EstimatedSize    REG_DWORD    (KiB)
    InstallLocation    REG_SZ    $programs_folder
    NoModify    REG_DWORD    0x1
    NoRepair    REG_DWORD    0x1
    Publisher    REG_SZ    the saa1057 developers
    QuietUninstallString    REG_SZ    \"$programs_folder\\Uninstall.exe\" /CurrentUser /S
    UninstallString    REG_SZ    \"$programs_folder\\Uninstall.exe\" /CurrentUser
    URLInfoAbout    REG_SZ    https://github.com/saa1057/saa1057" "$(wine_run reg query "$key" | grep -v '^$' | sed -E 's/(EstimatedSize    REG_DWORD    )0x[0-9a-f]*[1-9a-f][0-9a-f]*$/\1(KiB)/')"
same "nothing for all users" "" "$(wine_run reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\saa1057' 2> /dev/null | grep -v '^$' | grep -v 'Unable to find')"

# The Start-menu entries: each shortcut's target and arguments.
menu=$home/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs
shortcut() {  # NAME: "target arguments" of that shortcut, from lnkinfo
    lnkinfo "$menu/$1.lnk" 2> /dev/null | sed -nE 's/^\s*(Local path|Command line arguments)\s*:\s*(\S.*)$/\2/p' | paste -sd ' '
}
same "the Start-menu entries" "SAA1057 panel on the virtual chip.lnk
SAA1057 panel.lnk
SAA1057 programs folder.lnk" "$(ls "$menu" | grep -i saa1057)"
same "the programs folder's entry" "$programs_folder" "$(shortcut 'SAA1057 programs folder')"
described() { lnkinfo "$menu/$1.lnk" 2> /dev/null | sed -nE 's/^\s*Description\s*:\s*(\S.*)$/\1/p'; }
same "the window's entry's description" "Programs an SAA1057 PLL synthesizer on the parallel port" "$(described 'SAA1057 panel')"
same "the window's entry" "$programs_folder\\saa1057-panel.exe" "$(shortcut 'SAA1057 panel')"
same "the virtual chip's entry" "$programs_folder\\saa1057-panel.exe --simulate" "$(shortcut 'SAA1057 panel on the virtual chip')"

# The installed window on the virtual chip shows its window, by its caption, on a display of
# its own.
source "$source_dir/tests/support/x_display.sh"
start_xvfb "$work/xvfb.log" -screen 0 1280x1024x24 > "$work/xvfb.said" || fail "$(cat "$work/xvfb.said")"
display=$DISPLAY
trap 'kill "$xvfb_pid" 2> /dev/null' EXIT  # kept for the pages, near the end
unset DISPLAY  # only what asks for it runs on the display
DISPLAY=$display timeout 120 "$wine" "$folder/saa1057-panel.exe" --simulate > "$work/window.log" 2>&1 &
shown=""
for _ in $(seq 120); do
    shown=$(DISPLAY=$display xdotool search --onlyvisible --name '^SAA1057 Radio tuning PLL \(FM\)$' 2> /dev/null)
    [[ -n "$shown" ]] && break
    sleep 1
done
if [[ -n "$shown" ]]; then pass "the installed window shows its window on the virtual chip"; else miss "no window of saa1057-panel.exe --simulate: $(tail -n 20 "$work/window.log")"; fi
wineserver -k

# The silent uninstall, then a restart, when Windows deletes the copy of the uninstaller that
# ran from the Temp folder.
said=$(wine_run "$folder/Uninstall.exe" /CurrentUser /S)
same "the silent uninstall says nothing" "" "$said"
wine_run wineboot -r > /dev/null
same "the uninstaller's copy in Temp after the restart" "" "$(find "$home/Temp" -type f -name 'Un*.exe' 2> /dev/null)"
# Windows' own, which a fresh prefix lacks and the install made: HKCU's Uninstall key and the
# per-user programs folder (FOLDERID_UserProgramFiles).
left_behind() {
    snapshot | comm -13 "$work/before.txt" - | grep -vxF -e '[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall]' \
        -e "drive_c/users/$user/AppData/Local/Programs"
}
same "what the uninstall left in the prefix" "" "$(left_behind)"

# All users, as an administrator may choose: into Program Files, the entry under HKLM, and
# again nothing left after the uninstall.
said=$(wine_run "$installer" /S /AllUsers)
same "the silent install for all users says nothing" "" "$said"
same "the files in Program Files" "$files
Uninstall.exe" "$(ls "$WINEPREFIX/drive_c/Program Files/saa1057" 2> /dev/null | LC_ALL=C sort -f)"
same "the Apps list's entry for all users" \
    "    UninstallString    REG_SZ    \"C:\\Program Files\\saa1057\\Uninstall.exe\" /AllUsers" \
    "$(wine_run reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\saa1057' /v UninstallString | grep UninstallString)"
same "nothing for the user" "" "$(ls "$folder" 2> /dev/null)"
said=$(wine_run "$WINEPREFIX/drive_c/Program Files/saa1057/Uninstall.exe" /AllUsers /S)
same "the silent uninstall for all users says nothing" "" "$said"
wine_run wineboot -r > /dev/null
same "what the uninstall for all users left in the prefix" "" "$(left_behind)"

# --- The pages an operator sees, which the silent install skips: each driven with Alt and its
# button's underlined letter (xdotool, real X input), each read by panel_probe.exe from outside.
"$machine-w64-mingw32-g++-posix" -std=c++20 -O2 -static -o "$work/panel_probe.exe" \
    "$source_dir/tests/wine/panel_probe.cpp" -lgdiplus -lgdi32 || fail "panel_probe.exe did not build"
# No window manager here: Wine's managed windows would stall on every hide.
wine_run reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f > /dev/null
probe() { DISPLAY=$display timeout 120 "$wine" "$work/panel_probe.exe" "$@" 2> /dev/null | tr -d '\r'; }
press() { DISPLAY=$display xdotool key --clearmodifiers "$1"; }
shown=
# Reads the dialogs of CAPTION until a shown control's text is TEXT, 120 s at most; keeps their
# shown controls in $shown.
await_page() {  # CAPTION TEXT
    local tries
    for ((tries = 0; tries < 240; tries++)); do
        shown=$(probe dialogs "$1" | grep ' visible=1 ')
        [[ $'\n'$shown == *$'\n'*' text="'"$2"'"'* ]] && return 0
        sleep 0.5
    done
    miss "no page with \"$2\" in \"$1\": ${shown:-no such window}"
    return 1
}
control() {  # ID: "KEY=VALUE…" of the shown control ID on the last page read, its text last
    grep -E "^id=$1 " <<< "$shown" | sed -E 's/ (x|y|w|h|screen|visible|tabstop)=[^ ]*//g; s/^id=[0-9]+ class=[A-Za-z0-9]+ //'
}
setup="SAA1057 panel $version Setup "  # NSIS's caption, with its space at the end
DISPLAY=$display "$wine" "$installer" > "$work/pages.log" 2>&1 &
await_page "$setup" "License Agreement" &&
    same "the licence page's I Agree, with its Alt letter" 'enabled=1 checked=0 focus=0 text="I &Agree"' "$(control 1)"
press alt+a
await_page "$setup" "Choose Users" &&
    same "the install mode page: just for me, Next" 'enabled=1 checked=1 focus=0 text="Install just for me"
enabled=1 checked=0 focus=1 text="&Next >"' "$(control 1202; control 1)"
press alt+n
await_page "$setup" "Choose Install Location" &&
    same "the folder page: the per-user folder, Install" "enabled=1 focus=1 text=\"$programs_folder\"
enabled=1 checked=0 focus=0 text=\"&Install\"" "$(control 1019; control 1)"
press alt+i
# The last page: its text whole above the box (drawn in MS Shell Dlg, 8 points, as NSIS's pages
# are), the box not ticked; Space ticks it and Finish opens the folder in Explorer.
await_page "$setup" "The port library" &&
    same "the last page: the library's text whole, the box, Finish" "enabled=1 whole=1 focus=0 text=\"The parallel port needs InpOut32 by Highrez, highrez.co.uk/downloads/inpout32, not part of this download. Put $library into the programs' folder:\\r\\n$programs_folder\\r\\n(the box below opens it). Its driver installs when a program using it first runs as administrator.\"
enabled=1 checked=0 focus=1 text=\"Open the programs' folder, for $library\"
enabled=1 checked=0 focus=0 text=\"&Finish\"" "$(control 1202; control 1203; control 1)"
press space
await_page "$setup" "The port library" && same "Space ticks the box" "enabled=1 checked=1 focus=1 text=\"Open the programs' folder, for $library\"" "$(control 1203)"
press alt+f
# Explorer of this prefix (its environment says which) with the folder.
explorer_commands() {
    local pid environment
    for pid in $(pgrep -f 'explorer\.exe'); do
        environment=$(tr '\0' '\n' < "/proc/$pid/environ" 2> /dev/null)
        [[ $'\n'$environment$'\n' == *$'\n'"WINEPREFIX=$WINEPREFIX"$'\n'* ]] && tr '\0' ' ' < "/proc/$pid/cmdline" && echo
    done
}
opened=
for ((tries = 0; tries < 240; tries++)); do
    opened=$(explorer_commands)
    [[ $opened == *"explorer.exe $programs_folder "* && $(probe tops) == *'class=ExplorerWClass caption="saa1057"'* ]] && break
    sleep 0.5
done
same "Finish with the box ticked: Explorer opens the programs' folder" "C:\\windows\\system32\\explorer.exe $programs_folder" \
    "$(grep -F "explorer.exe $programs_folder" <<< "$opened" | sed 's/ *$//')"
same "the installed files" "$files
Uninstall.exe" "$(ls "$folder" 2> /dev/null | LC_ALL=C sort -f)"
wineserver -k

# The user's port library in the folder: the uninstaller removes the rest, leaves the folder and
# says so in a message box; OK, then Close.
echo "the user's own" > "$folder/$library"
uninstall="SAA1057 panel $version Uninstall"
DISPLAY=$display "$wine" "$folder/Uninstall.exe" /CurrentUser > "$work/unpages.log" 2>&1 &
await_page "$uninstall " "Uninstall SAA1057 panel $version" &&
    same "the confirmation page: the folder, Uninstall" "enabled=1 focus=0 text=\"$programs_folder\\\"
enabled=1 checked=0 focus=1 text=\"&Uninstall\"" "$(control 1000; control 1)"
press alt+u
await_page "$uninstall" "OK" &&
    same "the message of the folder left: whole, in the message font" "enabled=1 whole=1 focus=0 text=\"The folder $programs_folder is left in place: it holds files that were not installed with the programs, such as $library, the port-I/O library. Delete it yourself when they are no longer needed.\"" "$(control 65535)"
press Return
await_page "$uninstall " "Completed" && same "the last uninstall page: Close" 'enabled=1 checked=0 focus=1 text="&Close"' "$(control 1)"
press alt+c
for ((tries = 0; tries < 240; tries++)); do
    [[ $(probe dialogs "$uninstall ") == "no dialog"* ]] && break
    sleep 0.5
done
wineserver -w
same "what the uninstall left: the folder with the user's library" "$library" "$(ls "$folder" 2> /dev/null)"
same "the Start-menu entries after the uninstall" "" "$(ls "$menu" | grep -i saa1057)"
same "the Apps list's entry after the uninstall" "" "$(wine_run reg query "$key" 2> /dev/null | grep -v '^$' | grep -v 'Unable to find')"
kill "$xvfb_pid" 2> /dev/null

# The zip: the same files in one folder, and its sender runs from there.
rm -rf "$work/unzipped" && mkdir -p "$work/unzipped"
(cd "$work/unzipped" && unzip -q "$zip") || miss "unzip $zip"
same "the files in the zip" "$files" "$(ls "$work/unzipped/$name" 2> /dev/null | LC_ALL=C sort -f)"
for file in $files; do
    cmp -s "$work/unzipped/$name/$file" "$work/installed/$file" || miss "$file in the zip differs from the installed one"
done
same "the zip's sender: --simulate --mhz 98.2" "A 0010011001011100 ratio=9820 mhz=98.2" \
    "$(wine_run "$work/unzipped/$name/saa1057-send.exe" --simulate --mhz 98.2)"

((failures == 0)) || fail "$failures check(s) of the $kind download failed"
echo "the $kind download passed"

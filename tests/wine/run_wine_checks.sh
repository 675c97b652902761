#!/usr/bin/env bash
# Cross-builds the link and saa1057-send for 64-bit or 32-bit Windows and runs them under Wine
# with a stand-in port-I/O library of our own that logs each Out32 call.
#   run_wine_checks.sh SOURCE-DIR WORK-DIR HOST-SENDER BITS     (BITS 64 or 32)
# Exit status 77 (a skip for ctest) only where Wine or the cross compiler is not installed.
set -uo pipefail
source_dir=$1
work=$2
host_sender=$3
bits=$4
here=$(cd "$(dirname "$0")" && pwd)

skip() { echo "SKIPPED: $*"; exit 77; }
dll_flags=()
# Each build's compiler, toolchain, port library, Wine and prefix kind, and the other build's
# (for a library of the wrong kind). The 32-bit library's functions are exported undecorated
# (Out32, not Out32@8), as the real inpout32.dll has them.
case $bits in
    64) machine=x86_64 dll=inpoutx64.dll wine_package=wine64 wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
        other_machine=i686 other_dll=inpout32.dll other_flags=(-Wl,--kill-at) kind=64-bit other_kind=32-bit lib_folder=x64
        export WINEARCH=win64 ;;
    32) machine=i686 dll=inpout32.dll wine_package=wine32:i386 wine=/usr/lib/wine/wine dll_flags=(-Wl,--kill-at)
        other_machine=x86_64 other_dll=inpoutx64.dll other_flags=() kind=32-bit other_kind=64-bit lib_folder=Win32
        export WINEARCH=win32 ;;
    *) echo "usage: run_wine_checks.sh SOURCE-DIR WORK-DIR HOST-SENDER 64|32" >&2; exit 2 ;;
esac
compiler=$machine-w64-mingw32-g++-posix
command -v "$compiler" > /dev/null || skip "the mingw-w64 cross compiler ($compiler) is not installed"
[[ -x "$wine" ]] || skip "$wine_package is not installed"

set -e
mkdir -p "$work"
cmake -S "$source_dir" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-$machine.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DSAA1057_PANEL=OFF -DSAA1057_TESTS=OFF -DSAA1057_BENCH=OFF > "$work/configure.log"
cmake --build "$work/build" --target saa1057-send > "$work/build.log" ||
    { cat "$work/build.log"; exit 1; }
exe="$work/build/cli/saa1057-send.exe"

rm -rf "$work/cases" && mkdir -p "$work/cases"/{app,bare,current,wrong,open,closed,swapped,beside}
library() {  # FOLDER SOURCE [FLAGS...]: the stand-in library of that source in FOLDER
    "$compiler" -shared -static -O2 "${dll_flags[@]}" "${@:3}" -o "$work/cases/$1/$dll" "$here/$2"
}
library app stand_in_out32.cpp
library open stand_in_out32.cpp -DDRIVER_OPEN=1
library closed stand_in_out32.cpp -DDRIVER_OPEN=0
library wrong without_out32.cpp
cp "$work/cases/app/$dll" "$work/cases/current/"
# The other build's library under this build's name, and under its own name beside the program.
"$other_machine-w64-mingw32-g++-posix" -shared -static -O2 "${other_flags[@]}" -o "$work/cases/swapped/$dll" "$here/stand_in_out32.cpp"
cp "$work/cases/swapped/$dll" "$work/cases/beside/$other_dll"
for folder in app bare wrong open closed swapped beside; do cp "$exe" "$work/cases/$folder/"; done
set +e

source "$here/../support/wine_prefix.sh"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
fresh_prefix "$work/prefix" || exit 1
unset DISPLAY
failures=0
pass() { echo "ok   $*"; }
miss() { echo "FAIL $*"; failures=$((failures + 1)); }

run() {  # FOLDER-TO-RUN-IN EXE ARGUMENTS...: sets status and out
    local folder=$1 program=$2
    shift 2
    out=$(cd "$folder" && SAA1057_OUT32_LOG="Z:$work/cases/out32.log" timeout 120 "$wine" "$program" "$@" 2>&1 | tr -d '\r')
    status=${PIPESTATUS[0]}
    # No message ever shows an insert of a system message unfilled.
    if grep -qE '%[0-9]' <<< "$out"; then miss "an unfilled insert in: $out"; fi
}
logged() { tr -d '\r' < "$work/cases/out32.log" 2>/dev/null; }

expect_status() { if [[ $status == "$2" ]]; then pass "$1: exit status $2"; else miss "$1: exit status $status, $2 expected: $out"; fi; }
expect_says() { if grep -qF -- "$2" <<< "$out"; then pass "$1: says \"$2\""; else miss "$1: does not say \"$2\": $out"; fi; }

# The writes of a frame, exactly: the idle write after loading, then what --trace predicts.
rm -f "$work/cases/out32.log"
run "$work/cases/app" "$work/cases/app/saa1057-send.exe" --ratio 9820
expect_status "frame" 0
expect_says "frame" "sent to LPT1 through $dll"
expected=$(printf '890 1\n'; "$host_sender" --trace --ratio 9820)
if [[ "$(logged)" == "$expected" ]]; then
    pass "frame: Out32 got exactly the $(wc -l <<< "$expected") writes of word A for 9820"
else
    miss "frame: Out32 got"$'\n'"$(logged)"$'\n'"where"$'\n'"$expected"
fi

# No library beside the program.
run "$work/cases/bare" "$work/cases/bare/saa1057-send.exe" --ratio 9820
expect_status "no library" 1
expect_says "no library" "$dll could not be loaded"
expect_says "no library" "It was looked for in the program's folder"
expect_says "no library" "; never in the current folder or on PATH. Get $dll from the port-I/O library (InpOut32 by Highrez, highrez.co.uk/downloads/inpout32), put it next to the program and run the program once as administrator, when the library installs its driver."
echo "     the message: $out"

# A library of that name in the current folder only: never loaded.
rm -f "$work/cases/out32.log"
run "$work/cases/current" "$work/cases/bare/saa1057-send.exe" --ratio 9820
expect_status "current folder only" 1
expect_says "current folder only" "$dll could not be loaded"
if [[ ! -e "$work/cases/out32.log" ]]; then pass "current folder only: the library there was not loaded"; else miss "current folder only: the library in the current folder was loaded"; fi

# The other build's library: named for what it is, with the file to take instead; no insert
# of a system message (%1) left unfilled.
run "$work/cases/swapped" "$work/cases/swapped/saa1057-send.exe" --ratio 9820
expect_status "the $other_kind library as $dll" 1
expect_says "the $other_kind library as $dll" "\\swapped\\$dll is a $other_kind library; this program is $kind: take $dll from the library's $lib_folder folder and put it in its place."
run "$work/cases/beside" "$work/cases/beside/saa1057-send.exe" --ratio 9820
expect_status "$other_dll beside the program" 1
expect_says "$other_dll beside the program" "$dll could not be loaded"
expect_says "$other_dll beside the program" "$other_dll beside the program is the $other_kind library, which this $kind program cannot use: take $dll from the library's $lib_folder folder."
echo "     the message: $out"

# A library of that name without Out32.
run "$work/cases/wrong" "$work/cases/wrong/saa1057-send.exe" --ratio 9820
expect_status "no Out32" 1
expect_says "no Out32" "$dll has no function Out32, so it is not the port-I/O library"

# A library that tells whether its driver is open: open, the frame goes out; closed, nothing is
# written and nothing is claimed as sent.
rm -f "$work/cases/out32.log"
run "$work/cases/open" "$work/cases/open/saa1057-send.exe" --ratio 9820
expect_status "driver open" 0
if [[ "$(logged)" == "$expected" ]]; then pass "driver open: Out32 got the $(wc -l <<< "$expected") writes"; else miss "driver open: Out32 got"$'\n'"$(logged)"; fi
rm -f "$work/cases/out32.log"
run "$work/cases/closed" "$work/cases/closed/saa1057-send.exe" --ratio 9820
expect_status "driver closed" 1
expect_says "driver closed" "$dll: the driver of the port-I/O library is not open, so nothing would reach the port. Run the program once as administrator"
if [[ "$out" != *"sent to"* ]]; then pass "driver closed: nothing said to be sent"; else miss "driver closed: says sent: $out"; fi
if [[ ! -e "$work/cases/out32.log" ]]; then pass "driver closed: Out32 was never called"; else miss "driver closed: Out32 got $(logged)"; fi
echo "     the message: $out"

# LPT1 or a port's base address in hex: anything else is a bad argument, and nothing is loaded.
rm -f "$work/cases/out32.log"
run "$work/cases/app" "$work/cases/app/saa1057-send.exe" --port LPT2 --ratio 9820
expect_status "--port LPT2" 2
expect_says "--port LPT2" 'saa1057-send: --port "LPT2": not a port here. On Windows give LPT1 (0x378) or the base address of the port in hex, such as 0xD010 (the Device Manager shows it among the port'"'"'s resources).'
if [[ ! -e "$work/cases/out32.log" ]]; then pass "--port LPT2: nothing written"; else miss "--port LPT2: Out32 got $(logged)"; fi
run "$work/cases/app" "$work/cases/app/saa1057-send.exe" --port 0xD011 --ratio 9820
expect_status "--port 0xD011" 2
expect_says "--port 0xD011" 'saa1057-send: --port "0xD011": not where a port'"'"'s registers start, which is always a multiple of 4.'
run "$work/cases/app" "$work/cases/app/saa1057-send.exe" --port lpt1 --ratio 9820
expect_status "--port lpt1" 0
# A serial port: a name that is no COM port is a bad argument, a COM port Wine does not have is
# named with where its number is found; neither loads the library.
rm -f "$work/cases/out32.log"
run "$work/cases/app" "$work/cases/app/saa1057-send.exe" --serial /dev/ttyUSB0 --ratio 9820
expect_status "--serial /dev/ttyUSB0" 2
expect_says "--serial /dev/ttyUSB0" 'saa1057-send: --serial "/dev/ttyUSB0": not a COM port; give COM1 to COM256 (or \\.\COMn), as the Device Manager numbers it under Ports (COM & LPT)'
run "$work/cases/app" "$work/cases/app/saa1057-send.exe" --serial COM3 --ratio 9820
expect_status "--serial COM3" 1
expect_says "--serial COM3" "saa1057-send: COM3: there is no such port on this PC. The Device Manager shows each port's number under Ports (COM & LPT)"
if [[ ! -e "$work/cases/out32.log" ]]; then pass "--serial: nothing written"; else miss "--serial: Out32 got $(logged)"; fi

# A card's base address: the data register at the base, the control register at base + 2.
rm -f "$work/cases/out32.log"
run "$work/cases/app" "$work/cases/app/saa1057-send.exe" --port 0xD010 --ratio 9820
expect_status "--port 0xD010" 0
expect_says "--port 0xD010" "sent to the port at 0xD010 through $dll"
on_card=$(sed -e 's/^888 /53264 /' -e 's/^890 /53266 /' <<< "$expected")
if [[ "$(logged)" == "$on_card" ]]; then
    pass "--port 0xD010: Out32 got the $(wc -l <<< "$on_card") writes at 53264 and 53266"
else
    miss "--port 0xD010: Out32 got"$'\n'"$(logged)"
fi
if [[ "$(head -n2 "$work/cases/out32.log" | tr -d '\r')" == $'53266 1\n53264 0' ]]; then
    pass "--port 0xD010: the idle write and the frame's first write went to 0xD012 and 0xD010"
else
    miss "--port 0xD010: the first writes were $(head -n2 "$work/cases/out32.log")"
fi

# A name in any script: the wide command line, the file opened by its wide name, the message
# showing the name whole, and a console showing it as it is (WriteConsoleW), through a terminal
# of Wine's console; redirected, the same text as UTF-8 bytes.
export LC_ALL=C.UTF-8
folder="$work/cases/Prüf ordner Ωμ 日本"
mkdir -p "$folder" && printf '98.2\n' > "$folder/list.txt"
run "$work/cases/app" "$work/cases/app/saa1057-send.exe" --simulate --list "Z:$folder/list.txt"
expect_status "--list in a folder named in three scripts" 0
expect_says "--list in a folder named in three scripts" "$("$host_sender" --simulate --mhz 98.2)"
run "$work/cases/app" "$work/cases/app/saa1057-send.exe" --simulate --list "Z:$folder/none.txt"
expect_status "--list of a missing file there" 2
expect_says "--list of a missing file there" "saa1057-send: --list \"Z:$folder/none.txt\": cannot open it: No such file or directory"
on_console=$(cd "$work/cases/app" && timeout 120 script -qec "stty cols 500; '$wine' saa1057-send.exe --simulate --list 'Z:$folder/none.txt'" /dev/null |
             sed -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' | tr -d '\r')
if grep -qF "\"Z:$folder/none.txt\": cannot open it" <<< "$on_console"; then
    pass "a console shows the name as it is"
else
    miss "a console shows: $on_console"
fi

if ((failures)); then
    echo "$failures check(s) failed under wine"

    exit 1
fi
echo "all Windows port checks passed under wine"

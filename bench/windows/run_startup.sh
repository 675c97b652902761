#!/usr/bin/env bash
# The Windows window's start-up under Wine against a bare Win32 program with the same controls,
# in pairs, on an Xvfb and in a Wine prefix of their own; and the programs' sizes, stripped.
#   run_startup.sh SOURCE-DIR WORK-DIR PAIRS
# Prints "size NAME BYTES" for each program, then one line a pair: "A-ms B-ms".
set -euo pipefail
source_dir=$(realpath "$1")
work=$(realpath -m "$2")
pairs=$3
compiler=x86_64-w64-mingw32-g++-posix
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
source "$source_dir/tests/wine/wine_desktop.sh"

mkdir -p "$work/run"
cmake -S "$source_dir" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$work/build" --target saa1057-panel saa1057-send > /dev/null
"$compiler" -std=c++20 -O2 -static -mwindows -municode -o "$work/run/startup_bare.exe" \
    "$source_dir/bench/windows/startup_bare.cpp" -lcomctl32
"$compiler" -std=c++20 -O2 -static -o "$work/run/startup_launcher.exe" "$source_dir/bench/windows/startup_launcher.cpp"
# The panel on LPT1 through the stand-in library, whose driver is open: the start-up a bench sees.
"$compiler" -shared -static -O2 -DDRIVER_OPEN=1 -o "$work/run/inpoutx64.dll" "$source_dir/tests/wine/stand_in_out32.cpp"
cp "$work/build/winpanel/saa1057-panel.exe" "$work/run/"
for program in winpanel/saa1057-panel cli/saa1057-send; do
    x86_64-w64-mingw32-strip -o "$work/stripped.exe" "$work/build/$program.exe"
    echo "size $(basename "$program") $(stat -c %s "$work/stripped.exe")"
done
x86_64-w64-mingw32-strip -o "$work/stripped.exe" "$work/run/startup_bare.exe"
echo "size startup_bare $(stat -c %s "$work/stripped.exe")"

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap stop_desktop EXIT
start_display > /dev/null
make_prefix "$work/prefix"
cd "$work/run"
"$wine" startup_launcher.exe 1 saa1057-panel.exe startup_bare.exe > /dev/null  # the first start fills caches
"$wine" startup_launcher.exe "$pairs" saa1057-panel.exe startup_bare.exe | tr -d '\r'

#!/usr/bin/env bash
# Draws the README's picture of the Windows window (docs/panel-windows.png): saa1057-panel.exe
# cross-built, run under Wine on the virtual chip on an Xvfb of its own, after the same short
# session as the Linux pictures (REFH, 2.3 mA, Send, then Ctrl+G to 98.2 MHz on the 12.5 kHz
# grid that word B set), pictured from inside Wine by the test's probe.
#   windows-screenshot.sh OUTPUT-DIR [WORK-DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath "$1")
work=$(realpath -m "${2:-build/windows-screenshot}")
compiler=x86_64-w64-mingw32-g++-posix
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
source tests/wine/wine_desktop.sh

cmake -S . -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$work/build" --target saa1057-panel > /dev/null
probe_exe="$work/panel_probe.exe"
"$compiler" -std=c++20 -O2 -static -o "$probe_exe" tests/wine/panel_probe.cpp -lgdiplus -lgdi32

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap stop_desktop EXIT
start_display
make_prefix "$work/prefix"
"$wine" "$work/build/winpanel/saa1057-panel.exe" --simulate &
probe wait 20000 > /dev/null
sleep 0.5
read_controls
read -r x y < <(centre_of "$cmdREFH"); xdotool mousemove "$x" "$y" click 1
read -r x y < <(centre_of "$lstCurrent"); xdotool mousemove $((x - 8)) "$y" click 1 key End
read -r x y < <(centre_of "$cmdSend"); xdotool mousemove "$x" "$y" click 1
sleep 0.3
xdotool key ctrl+g
sleep 0.5
xdotool type --delay 30 "98.2"
xdotool key Return
sleep 0.3
xdotool mousemove 1000 700  # the pointer off the window
sleep 0.5
probe shot "Z:$out/panel-windows.png"

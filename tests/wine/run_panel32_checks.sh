#!/usr/bin/env bash
# The Windows window built for 32-bit Windows (inpout32.dll, the old benches' library), under the
# 32-bit Wine in a win32 prefix: it starts, sends the load frame through the stand-in library and
# shows every control where the 64-bit build does. The behaviour is the same code as the 64-bit
# build's, which run_panel_checks.sh drives in full.
#   run_panel32_checks.sh SOURCE-DIR WORK-DIR HOST-SENDER EXPECTED-GEOMETRY
# (EXPECTED-GEOMETRY prints where the description puts each control at 96 DPI.)
# Exit status 77 (a skip for ctest) only where the 32-bit Wine, Xvfb or the cross compiler is missing.
set -uo pipefail
source_dir=$1
work=$2
host_sender=$3
expected_geometry=$4
here=$(cd "$(dirname "$0")" && pwd)

skip() { echo "SKIPPED: $*"; exit 77; }
compiler=i686-w64-mingw32-g++-posix
command -v "$compiler" > /dev/null || skip "the mingw-w64 cross compiler ($compiler) is not installed"
wine=/usr/lib/wine/wine
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
[[ -x "$wine" ]] || skip "the 32-bit Wine (wine32:i386) is not installed"
command -v Xvfb > /dev/null || skip "Xvfb is not installed"
[[ -d /usr/share/wine/fonts ]] || skip "fonts-wine is not installed"
source "$here/wine_desktop.sh"

set -e
mkdir -p "$work"
cmake -S "$source_dir" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-i686.cmake" -DCMAKE_BUILD_TYPE=Release > "$work/configure.log"
cmake --build "$work/build" --target saa1057-panel > "$work/build.log" || { cat "$work/build.log"; exit 1; }
cases="$work/panel-cases"
rm -rf "$cases" && mkdir -p "$cases/app"
"$compiler" -std=c++20 -O2 -static -o "$cases/panel_probe.exe" "$here/panel_probe.cpp" -lgdiplus -lgdi32
"$compiler" -shared -static -O2 -Wl,--kill-at -DDRIVER_OPEN=1 -o "$cases/app/inpout32.dll" "$here/stand_in_out32.cpp"
cp "$work/build/winpanel/saa1057-panel.exe" "$cases/app/"
set +e

export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap stop_desktop EXIT
start_display || exit 1
make_prefix "$work/panel-prefix"
log="$cases/out32.log"
export SAA1057_OUT32_LOG="Z:$log"
probe_exe="$cases/panel_probe.exe"

failures=0
pass() { echo "ok   $*"; }
miss() { echo "FAIL $*"; failures=$((failures + 1)); }
expect() { if [[ "$2" == "$3" ]]; then pass "$1"; else miss "$1: got"$'\n'"$2"$'\n'"where"$'\n'"$3"; fi; }

(cd "$cases/app" && exec "$wine" ./saa1057-panel.exe > /dev/null 2>&1) &
probe wait 120000 > /dev/null || miss "32-bit: the window was not shown"
sleep 0.3
read_controls
expect "32-bit: the caption and client area at 96 DPI" "$(head -n1 <<< "$controls")" \
    'main caption="SAA1057 Radio tuning PLL (FM)" client=339x363 visible=1'
expect "32-bit: the texts" "$(for id in $txtFM $txtDiv $txtA $txtB $Label6; do field $id text; done)" \
"108
10800
0010101000110000
1100000100000000
Port: LPT1 through inpout32.dll"
expect "32-bit: the idle write, the frame of word A for 10800, the idle levels" "$(tr -d '\r' < "$log")" \
    "$(printf '890 1\n'; "$host_sender" --trace --ratio 10800; printf '888 0\n890 1')"
expect "32-bit: every control where the table puts it at 96 DPI" "$(geometry)" "$("$expected_geometry")"

if ((failures)); then
    echo "$failures check(s) failed under the 32-bit Wine"
    exit 1
fi
echo "all checks of the 32-bit Windows window passed under wine"

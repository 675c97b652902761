#!/usr/bin/env bash
# tests/support/wine_prefix.sh: a test's prefix links the read-only files of the prefix made once
# and owns a copy of every other, so that Wine rewriting a registry file or a .ini file in place
# (as it does) leaves the prefix made once and every other test's prefix as they were; the prefix
# is made once per kind and Wine version, and made again when the version changes. Run on a
# stand-in for Wine that makes a prefix of four files and counts its boots.
#   wine_prefix_test.sh SOURCE-DIR
set -uo pipefail
source_dir=$1
source "$source_dir/tests/support/script_check.sh"
same() { [[ "$2" == "$3" ]] || miss "$1: \"$3\", \"$2\" expected"; }

wine=$work/wine wineserver=$work/wineserver
cat > "$wine" << 'EOF'
#!/usr/bin/env bash
[[ $1 == --version ]] && { cat "${0%/*}/version"; exit; }
echo boot >> "${0%/*}/boots"
mkdir -p "$WINEPREFIX/drive_c/windows/system32"
echo registry > "$WINEPREFIX/system.reg"
echo '[windows]' > "$WINEPREFIX/drive_c/windows/win.ini"
echo library > "$WINEPREFIX/drive_c/windows/system32/kernel32.dll"
echo table > "$WINEPREFIX/drive_c/windows/system32/l_intl.nls"
EOF
printf '#!/bin/sh\n' > "$wineserver"
chmod +x "$wine" "$wineserver"
echo wine-8.0 > "$work/version"
source "$source_dir/tests/support/wine_prefix.sh"
export WINEARCH=win64

fresh_prefix "$work/tests/first/prefix" || miss "no first prefix"
fresh_prefix "$work/tests/second/prefix" || miss "no second prefix"
same "the prefix each test gets" "$work/tests/second/prefix" "$WINEPREFIX"
same "boots for two prefixes of one kind" "1" "$(wc -l < "$work/boots")"
made_once=$work/tests/wine-prefixes/win64
# Rewritten in place, as wineserver saves a registry file that has more than one link.
while read -r file was; do
    echo changed > "$work/tests/first/prefix/$file"
    same "$file of the prefix made once after a test wrote its own" "$was" "$(cat "$made_once/$file")"
    same "$file of another test's prefix" "$was" "$(cat "$work/tests/second/prefix/$file")"
done << 'EOF'
system.reg registry
drive_c/windows/win.ini [windows]
EOF
for file in system32/kernel32.dll system32/l_intl.nls; do
    [[ "$work/tests/first/prefix/drive_c/windows/$file" -ef "$made_once/drive_c/windows/$file" ]] ||
        miss "$file is a copy, not a link to the prefix made once"
done

echo wine-9.0 > "$work/version"
fresh_prefix "$work/tests/third/prefix" || miss "no prefix after Wine changed"
same "boots once Wine's version changed" "2" "$(wc -l < "$work/boots")"
same "the version the prefix made once was made by" "wine-9.0" "$(cat "$made_once.version")"

exit $((failures > 0))

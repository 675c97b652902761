# Sourced by the Wine tests: a fresh prefix for each test, made from one prefix per kind of
# Windows that wineboot sets up once. Wine puts a copy of each of its 1,400 programs and libraries
# into every prefix (1.3 GB for a 64-bit one); a test's prefix links those to the prefix made once
# and copies every other file, since Wine rewrites the registry and the .ini files in place
# (a linked one would change the prefix made once and every test's with it).
#   fresh_prefix DIR     a new prefix of the kind $WINEARCH names in DIR, exported as WINEPREFIX
# Needs: $wine (the loader of that kind), flock. The prefixes made once stand in
# $SAA1057_WINE_PREFIXES, else beside DIR's folder; each is made again when Wine's version changes.

# Files Wine only reads once a prefix is made: its programs, libraries and language tables.
wine_readonly_files='.*\.(dll|exe|drv|sys|ocx|cpl|acm|ax|tlb|ds|vxd|com|tsp|mod|msstyles|nls)'

fresh_prefix() {
    local dir=$1 kind=${WINEARCH:-win64}
    local made_once=${SAA1057_WINE_PREFIXES:-$(dirname "$(dirname "$dir")")/wine-prefixes}/$kind
    local version
    version=$("$wine" --version 2>&1)
    mkdir -p "$(dirname "$made_once")"
    (
        flock -w 600 9 || { echo "the prefix of $kind in $made_once stayed locked for 10 minutes" >&2; exit 1; }
        [[ $(cat "$made_once.version" 2>/dev/null) == "$version" && -d $made_once ]] && exit 0
        rm -rf "$made_once" "$made_once.version"
        # No Mono or Gecko to install, no Linux menu entries for the prefix's programs.
        env -u DISPLAY WINEPREFIX="$made_once" WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEDEBUG=-all \
            "$wine" wineboot -i > /dev/null 2>&1
        WINEPREFIX=$made_once "${wineserver:-$(dirname "$wine")/wineserver}" -w
        [[ -f $made_once/system.reg ]] || { echo "wineboot made no prefix of $kind in $made_once" >&2; exit 1; }
        echo "$version" > "$made_once.version"
    ) 9> "$made_once.lock" || return 1
    rm -rf "$dir" && mkdir -p "$(dirname "$dir")" && cp -al "$made_once" "$dir" || return 1
    # Every file but the read-only ones becomes a copy of its own.
    find "$dir" -type f -regextype posix-extended ! -iregex "$wine_readonly_files" -exec sh -c \
        'for file; do cp -p "$file" "$file.own" && mv -f "$file.own" "$file" || exit 1; done' sh {} + || return 1
    export WINEPREFIX=$dir
}

#!/usr/bin/env bash
# Runs a browser test once tests/web/node_modules holds puppeteer-core as package-lock.json
# pins it (npm ci, from the npm registry, the first time only).
#   with_modules.sh COMMAND ARGUMENTS...
set -euo pipefail
here=$(dirname "$0")
if ! cmp -s "$here/package-lock.json" "$here/node_modules/.package-lock.json" 2> /dev/null; then
    npm ci --prefix "$here" --no-audit --no-fund --loglevel=error > /dev/null
fi
exec "$@"

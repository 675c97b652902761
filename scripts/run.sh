#!/usr/bin/env bash
# Installs, builds and starts the panel; arguments go to the panel. With none it runs on the
# virtual chip, so it works on any machine with a screen; `--port /dev/parport0` drives the port.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh run
if (($# == 0)); then
    set -- --simulate
fi
exec build/app/saa1057-panel "$@"

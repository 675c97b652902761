#!/usr/bin/env bash
# Installs, builds and starts the panel; arguments go to the panel.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [[ -x build/app/saa1057-panel ]]; then
    exec build/app/saa1057-panel "$@"
fi
echo "Built the synthesizer link; the window is not part of this build yet."

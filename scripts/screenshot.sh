#!/usr/bin/env bash
# Draws the README's pictures (docs/panel.png, docs/monitor.png, docs/panel-windows.png) under Xvfb,
# and docs/web-phone.png in chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
xvfb-run -a -s "-screen 0 1280x800x24" build/tools/saa1057-screenshots docs
scripts/windows-screenshot.sh docs
tests/web/with_modules.sh node tests/web/screenshot.mjs build/web/saa1057-web docs/web-phone.png

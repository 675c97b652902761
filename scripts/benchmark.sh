#!/usr/bin/env bash
# Builds the project and runs every benchmark; writes docs/performance.md.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
python3 scripts/benchmark.py

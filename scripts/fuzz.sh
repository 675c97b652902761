#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan and UBSan on) and runs each, as a ctest test of
# label fuzz, for SAA1057_FUZZ_SECONDS (60 unless set). Any crash, hang or sanitizer report
# fails it; the input that found it is left in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DSAA1057_FUZZ=ON -DSAA1057_PANEL=OFF -DSAA1057_TESTS=OFF -DSAA1057_BENCH=OFF > /dev/null
cmake --build build-fuzz
ctest --test-dir build-fuzz -L fuzz --output-on-failure -j "$(nproc)"

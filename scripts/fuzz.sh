#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan and UBSan on) and runs each for a bounded time,
# SAA1057_FUZZ_SECONDS (60 unless set). Any crash, hang or sanitizer report fails it; the input
# that found it is left in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${SAA1057_FUZZ_SECONDS:-60}

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DSAA1057_FUZZ=ON -DSAA1057_PANEL=OFF -DSAA1057_TESTS=OFF -DSAA1057_BENCH=OFF > /dev/null
cmake --build build-fuzz

mkdir -p build-fuzz/findings
for target in chip send_arguments; do
    corpus=build-fuzz/corpus/$target
    mkdir -p "$corpus"
    echo "fuzzing ${target} for ${seconds} s"
    if ! build-fuzz/fuzz/${target}_fuzzer -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix=build-fuzz/findings/${target}- \
        "$corpus" fuzz/corpus/$target > "build-fuzz/${target}.log" 2>&1; then
        tail -40 "build-fuzz/${target}.log"
        echo "FAILED: ${target}_fuzzer found a problem; the input is in build-fuzz/findings/"
        exit 1
    fi
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "build-fuzz/${target}.log" || true
done
echo "fuzzing found nothing"

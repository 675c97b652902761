#!/usr/bin/env bash
# Runs one libFuzzer target for SAA1057_FUZZ_SECONDS (60 unless set), its corpus in
# WORK/corpus/NAME grown from the seeds. A crash, a hang or a sanitizer report fails it; the
# input that found it is left in WORK/findings/.
#   run_fuzzer.sh FUZZER SEEDS WORK
set -euo pipefail
fuzzer=$1
seeds=$2
work=$3
name=$(basename "$fuzzer" _fuzzer)
seconds=${SAA1057_FUZZ_SECONDS:-60}
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "FAILED: SAA1057_FUZZ_SECONDS is '$seconds'; give a whole number of seconds"; exit 1; }

corpus=$work/corpus/$name
log=$work/$name.log
mkdir -p "$corpus" "$work/findings"
echo "fuzzing $name for $seconds s"
# libFuzzer stops itself after the time; the outer bound only guards against it not doing so.
if ! timeout $((seconds + 120)) "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/findings/$name-" "$corpus" "$seeds" > "$log" 2>&1; then
    tail -40 "$log"
    echo "FAILED: ${name}_fuzzer found a problem or did not stop; the input is in $work/findings/, the log in $log"
    exit 1
fi
grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true

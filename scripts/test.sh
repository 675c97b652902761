#!/usr/bin/env bash
# Installs, builds and runs every test: the whole suite, the suite again under AddressSanitizer
# and UndefinedBehaviorSanitizer, the Qt-free unit tests under ThreadSanitizer, and the fuzzers
# for a bounded time. Any failure, sanitizer report or fuzzer finding fails it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
# Downloads here, cached, not inside a test; without its kernel the emulated PC's test fails
# and says why, and the rest still run.
scripts/fetch-kernel.sh amd64 build/downloads > /dev/null || echo "the emulated PC's test will fail: no kernel"
scripts/fetch-kernel.sh arm64 build/downloads > /dev/null || echo "the emulated ARM board's test will fail: no kernel"
ctest --test-dir build --output-on-failure -j "$(nproc)"

echo "== the suite under ASan and UBSan"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSAA1057_SANITIZE=ON \
    -DSAA1057_BENCH=OFF > /dev/null
cmake --build build-sanitize
# Not the emulated PC (its sender must be linked statically, which the sanitizers' runtimes
# cannot be), the Windows build (cross-compiled, no sanitizers there) nor the package (it ships
# the plain build): all ran above.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)" -LE "emulated|wine|package"

echo "== the Qt-free code under ThreadSanitizer"
# The Qt face only means something against an instrumented Qt: here link/, window/, ports/, chip/
# and the sender, with their tests (about 25 s to build, 3 s to run).
cmake -S . -B build-threads -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSAA1057_THREADS=ON \
    -DSAA1057_PANEL=OFF -DSAA1057_BENCH=OFF > /dev/null
cmake --build build-threads
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-threads --output-on-failure -j "$(nproc)" -L unit

echo "== fuzzing"
scripts/fuzz.sh

#!/usr/bin/env bash
# Builds everything with AddressSanitizer + UBSan, runs every fuzz target briefly, then every test
# (the test summary comes last).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=build/sanitize
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize
cmake --build "$build" -j "$(nproc)"
# Every fuzz target for a few seconds (clang build in build/fuzz).
bash scripts/fuzz.sh
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600

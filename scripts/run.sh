#!/usr/bin/env bash
# Builds the program and starts it; extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELORIN_BUILD_TESTS=OFF
cmake --build "$build" -j "$(nproc)"
exec "$build/bench/snmp_probe" --help "$@"

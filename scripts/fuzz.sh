#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build/fuzz) and runs each for a bounded time over a
# copy of its seed corpus in fuzz/corpus, which is never changed here. Fails on any crash, leak,
# sanitizer report, time-out or broken property; the input that caused it is kept in
# build/fuzz/artifacts/<target>/.
#
#   scripts/fuzz.sh                                  every target, FUZZ_SECONDS (default 8) each
#   FUZZ_SECONDS=3600 scripts/fuzz.sh v3_response    one target for an hour
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

seconds=${FUZZ_SECONDS:-8}
build=build/fuzz
all_targets=(pdu v12_response v3_response v3_scoped_pdu oid address_text address_walk ini)
targets=("$@")
((${#targets[@]})) || targets=("${all_targets[@]}")

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELORIN_BUILD_FUZZ=ON -DVELORIN_BUILD_TESTS=OFF -DVELORIN_BUILD_BENCH=OFF -DVELORIN_BUILD_APP=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

failed=()
for t in "${targets[@]}"; do
  [[ -d fuzz/corpus/$t ]] || { echo "unknown fuzz target: $t" >&2; exit 2; }
  cp -r "fuzz/corpus/$t" "$work/$t"
  artifacts="$build/artifacts/$t"
  rm -rf "$artifacts"
  mkdir -p "$artifacts"
  echo "== fuzz_$t for ${seconds} s"
  if ! "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
      -print_final_stats=1 -artifact_prefix="$artifacts/" "$work/$t" >"$work/$t.log" 2>&1; then
    tail -n 60 "$work/$t.log"
    echo "fuzz_$t FAILED; reproduce with: $build/fuzz/fuzz_$t $artifacts/<file>" >&2
    failed+=("$t")
  else
    grep -E '^stat::number_of_executed_units|^Done [0-9]+ runs' "$work/$t.log" | tail -n 1 || true
  fi
done

if ((${#failed[@]})); then
  echo "fuzz targets failed: ${failed[*]}" >&2
  exit 1
fi
echo "all fuzz targets ran ${seconds} s without a finding"

// Cost of applying poll readings to ports whose histories are full, and memory per history sample.
// The reference is a history trimmed by erasing at the front (one block move per sample once full),
// measured in the same run.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "monitor/port_info.h"
#include "monitor/traffic_history.h"

namespace {

// Heap bytes in use, as the allocator hands them out (size classes included).
std::atomic<long long> g_liveBytes{0};

void* CountedAlloc(std::size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  g_liveBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
  return p;
}

void CountedFree(void* p) noexcept {
  if (p == nullptr) return;
  g_liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t n) { return CountedAlloc(n); }
void* operator new[](std::size_t n) { return CountedAlloc(n); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedFree(p); }

namespace {

using velorin::monitor::HistoryLimit;
using velorin::monitor::kTicksPerSecond;
using velorin::monitor::SetHistoryLimit;
using velorin::monitor::TPollResult;
using velorin::monitor::TPortInfo;
using velorin::monitor::TrafficHistory;
using velorin::monitor::TTrafficSample;
using velorin::monitor::WallClockTime;

constexpr int kPorts = 2000;

TPollResult ReadingAt(std::int64_t second, int port) {
  TPollResult r;
  r.IfIndex = port + 1;
  r.Valid = true;
  r.ErrValid = true;
  r.InOctets = static_cast<std::uint64_t>(second) * 125'000u * static_cast<unsigned>(port % 7 + 1);
  r.OutOctets = static_cast<std::uint64_t>(second) * 62'500u;
  r.OperStatus = 1;
  r.Tick = second * kTicksPerSecond;
  r.Time = WallClockTime{std::chrono::seconds(second)};
  return r;
}

void ApplyCycle(std::vector<TPortInfo>& ports, std::int64_t second) {
  for (int i = 0; i < kPorts; ++i) ports[static_cast<std::size_t>(i)].ApplyResult(ReadingAt(second, i));
}

// One iteration is one poll cycle over 2,000 ports whose histories are full at the limit.
void BM_ApplyResultFullHistory(benchmark::State& state) {
  const int limit = static_cast<int>(state.range(0));
  const int saved = HistoryLimit();
  SetHistoryLimit(limit);
  std::vector<TPortInfo> ports(kPorts);
  for (auto& p : ports) p.Use64 = true;
  std::int64_t second = 0;
  for (; second <= limit; ++second) ApplyCycle(ports, second);
  for (auto _ : state) {
    ApplyCycle(ports, second++);
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_call"] = benchmark::Counter(
      kPorts, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["history"] = static_cast<double>(ports.front().History.size());
  SetHistoryLimit(saved);
}
BENCHMARK(BM_ApplyResultFullHistory)->Arg(3600)->Arg(86'400)->Unit(benchmark::kMillisecond);

// Reference: the same bounded history kept in a vector trimmed at the front.
void AppendFrontErase(std::vector<TTrafficSample>& h, const TTrafficSample& s, std::size_t limit) {
  h.push_back(s);
  if (h.size() > limit) h.erase(h.begin(), h.begin() + static_cast<std::ptrdiff_t>(h.size() - limit));
}

// range(0) = limit, range(1) = number of full histories; one iteration appends once to each.
template <typename History, typename Append>
void RunFullHistories(benchmark::State& state, Append append) {
  const auto limit = static_cast<std::size_t>(state.range(0));
  const auto count = static_cast<std::size_t>(state.range(1));
  std::vector<History> histories(count);
  std::int64_t n = 0;
  for (auto& h : histories)
    for (std::size_t i = 0; i < limit; ++i) append(h, TTrafficSample{{}, double(n++), 0.0}, limit);
  for (auto _ : state) {
    for (auto& h : histories) append(h, TTrafficSample{{}, double(n++), 0.0}, limit);
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_append"] = benchmark::Counter(
      static_cast<double>(count),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["MB_total"] =
      static_cast<double>(count * limit * sizeof(TTrafficSample)) / (1024.0 * 1024.0);
}

// The last pair holds as many bytes as 2,000 histories of 86,400 samples in short histories: the
// cost per append follows the total memory touched, not the length of one history.
void BM_RingHistoryAppend(benchmark::State& state) {
  RunFullHistories<TrafficHistory>(
      state, [](TrafficHistory& h, const TTrafficSample& s, std::size_t limit) { h.Append(s, limit); });
}
BENCHMARK(BM_RingHistoryAppend)
    ->Args({3600, 200})
    ->Args({86'400, 200})
    ->Args({3600, 2000})
    ->Args({86'400, 2000})
    ->Args({3600, 48'000});

void BM_FrontEraseHistoryAppend(benchmark::State& state) {
  RunFullHistories<std::vector<TTrafficSample>>(state, AppendFrontErase);
}
BENCHMARK(BM_FrontEraseHistoryAppend)->Args({3600, 200})->Args({86'400, 200});

// Heap bytes per sample of one history filled with `fill` samples under `limit`.
void BM_HistoryMemoryPerSample(benchmark::State& state) {
  const auto limit = static_cast<std::size_t>(state.range(0));
  const auto fill = static_cast<std::size_t>(state.range(1));
  double perSample = 0;
  for (auto _ : state) {
    const long long before = g_liveBytes.load();
    TrafficHistory h;
    for (std::size_t i = 0; i < fill; ++i) h.Append(TTrafficSample{}, limit);
    perSample = static_cast<double>(g_liveBytes.load() - before) / static_cast<double>(h.size());
    benchmark::DoNotOptimize(h);
  }
  state.counters["bytes_per_sample"] = perSample;
  state.counters["sizeof_sample"] = sizeof(TTrafficSample);
}
BENCHMARK(BM_HistoryMemoryPerSample)
    ->Args({3600, 3600})
    ->Args({86'400, 86'400})
    ->Args({86'400, 4000})    // still growing: spare room at its largest just after a step
    ->Args({86'400, 50'000})
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

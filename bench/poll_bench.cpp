// Main-thread cost of one poll cycle's delivery over 2,000 interfaces: running the queued closure
// that hands the results array to the receiver, which applies each entry to the port at the same
// position (histories full at the default limit). The reference, timed in the same iterations, is
// the bare loop applying an equal array directly; the counter "ratio" is queued / direct.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "monitor/main_thread_queue.h"
#include "monitor/poll_thread.h"
#include "monitor/port_info.h"

namespace {

using velorin::monitor::HistoryLimit;
using velorin::monitor::kTicksPerSecond;
using velorin::monitor::MainThreadQueue;
using velorin::monitor::TPollDataEvent;
using velorin::monitor::TPollResult;
using velorin::monitor::TPortInfo;
using velorin::monitor::WallClockTime;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kPorts = 2000;

// What the polling thread delivers for one cycle at `second`.
std::vector<TPollResult> Cycle(std::int64_t second) {
  std::vector<TPollResult> results(kPorts);
  for (std::size_t k = 0; k < kPorts; ++k) {
    TPollResult& r = results[k];
    r.IfIndex = static_cast<std::int32_t>(k + 1);
    r.Valid = r.ErrValid = true;
    r.InOctets = static_cast<std::uint64_t>(second) * (100'000u + k);
    r.OutOctets = static_cast<std::uint64_t>(second) * 50'000u;
    r.OperStatus = 1;
    r.Tick = second * kTicksPerSecond;
    r.Time = WallClockTime{std::chrono::seconds(second)};
  }
  return results;
}

// The receiver's work: each entry to the port at its position, when the interface matches.
void ApplyByPosition(std::vector<TPortInfo>& ports, const std::vector<TPollResult>& results) {
  for (std::size_t k = 0; k < results.size() && k < ports.size(); ++k)
    if (results[k].IfIndex == ports[k].IfIndex) ports[k].ApplyResult(results[k]);
}

void BM_DeliverCycle2000(benchmark::State& state) {
  std::vector<TPortInfo> ports(kPorts);
  for (std::size_t k = 0; k < kPorts; ++k) {
    ports[k].IfIndex = static_cast<std::int32_t>(k + 1);
    ports[k].Use64 = true;
  }
  std::int64_t second = 0;
  for (; second <= HistoryLimit(); ++second) ApplyByPosition(ports, Cycle(second));

  MainThreadQueue queue;
  const auto tag = queue.NewTag();
  const TPollDataEvent onData = [&ports](std::vector<TPollResult> results, const std::string& error) {
    benchmark::DoNotOptimize(error.size());
    ApplyByPosition(ports, results);
  };
  Clock::duration queued{};
  Clock::duration direct{};
  for (auto _ : state) {
    {
      std::vector<TPollResult> results = Cycle(second++);
      const auto start = Clock::now();
      ApplyByPosition(ports, results);
      results = {};
      direct += Clock::now() - start;
    }
    // Shaped as the polling thread posts it; the post itself is the worker's cost.
    queue.Post(tag, [onData, results = Cycle(second++), error = std::string()]() mutable {
      onData(std::move(results), error);
    });
    const auto start = Clock::now();
    queue.RunPending();
    const auto spent = Clock::now() - start;
    queued += spent;
    state.SetIterationTime(std::chrono::duration<double>(spent).count());
  }
  state.counters["us_direct"] = benchmark::Counter(std::chrono::duration<double, std::micro>(direct).count(),
                                                   benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = direct.count() > 0 ? static_cast<double>(queued.count()) / direct.count() : 0.0;
  state.counters["history"] = static_cast<double>(ports.front().History.size());
}
BENCHMARK(BM_DeliverCycle2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

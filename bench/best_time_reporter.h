#pragma once
// A Google Benchmark reporter: console output as usual, plus the best (lowest) time of every
// benchmark, from which a benchmark's main() prints its ratios; the best of several repetitions is
// the least disturbed by other load on the machine. End-to-end runs take the wall time, since their
// work is mostly waiting on an agent, which CPU time of this process does not see; pure computation
// takes the CPU time. The median CPU time of the repetitions is kept as well: for the client's own
// cost in an end-to-end run, where the agent's work is in another process.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velorin::bench {

enum class TBestOf { WallTime, CpuTime };

class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so a redirected run gives plain text for the notes.
  explicit TRatioReporter(TBestOf kind = TBestOf::WallTime)
      : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular), FKind(kind) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.run_name.function_name;
      const double t = FKind == TBestOf::CpuTime ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
      auto it = FBest.find(name);
      if (it == FBest.end() || t < it->second) FBest[name] = t;
      FCpuTimes[name].push_back(run.GetAdjustedCPUTime());
    }
  }

  // The median CPU time per iteration of all repetitions; 0 when the benchmark did not run.
  double MedianCpu(const std::string& name) const {
    const auto it = FCpuTimes.find(name);
    if (it == FCpuTimes.end() || it->second.empty()) return 0.0;
    std::vector<double> times = it->second;
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    return n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
  }

  // Median CPU time of `ours` over that of `reference`; nothing when either did not run.
  std::optional<double> MedianCpuRatio(const std::string& ours, const std::string& reference) const {
    const double a = MedianCpu(ours);
    const double b = MedianCpu(reference);
    if (a <= 0 || b <= 0) return std::nullopt;
    return a / b;
  }

  // 0 when the benchmark did not run.
  double Best(const std::string& name) const {
    const auto it = FBest.find(name);
    return it == FBest.end() ? 0.0 : it->second;
  }

  // Best time of `ours` over best time of `reference`; nothing when either did not run.
  std::optional<double> Ratio(const std::string& ours, const std::string& reference) const {
    const double a = Best(ours);
    const double b = Best(reference);
    if (a <= 0 || b <= 0) return std::nullopt;
    return a / b;
  }

  // One line "ours / reference = ratio"; nothing when either did not run.
  void PrintRatio(const std::string& ours, const std::string& reference) const {
    if (const auto r = Ratio(ours, reference))
      std::printf("%-28s / %-28s = %6.2f\n", ours.c_str(), reference.c_str(), *r);
  }

 private:
  TBestOf FKind;
  std::map<std::string, double> FBest;
  std::map<std::string, std::vector<double>> FCpuTimes;
};

}  // namespace velorin::bench

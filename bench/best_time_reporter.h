#pragma once
// A Google Benchmark reporter for end-to-end runs: console output as usual, plus the best (lowest)
// wall time of every benchmark, from which a benchmark's main() prints its ratios. The work of
// such runs is mostly waiting on an agent, which CPU time of this process does not see.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace velorin::bench {

class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  TRatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.run_name.function_name;
      const double t = run.GetAdjustedRealTime();
      auto it = FBest.find(name);
      if (it == FBest.end() || t < it->second) FBest[name] = t;
    }
  }

  // 0 when the benchmark did not run.
  double Best(const std::string& name) const {
    const auto it = FBest.find(name);
    return it == FBest.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> FBest;
};

}  // namespace velorin::bench

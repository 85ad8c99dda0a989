// One poll cycle over every interface of a device with some 600 veth interfaces (a network
// namespace with its own Net-SNMP agent): our PollCycle with the program's requester, against the
// same GETs (eight interfaces of five objects each per request) sent through Net-SNMP's own library
// (libnetsnmp) in the same run. Needs root; without a namespace it says why and measures nothing.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "best_time_reporter.h"
#include "monitor/poll_batch.h"
#include "monitor/poll_requester.h"
#include "monitor/snmp_settings.h"
#include "netns_fixture.h"
#include "netsnmp_session.h"
#include "snmpd_fixture.h"

namespace {

using velorin::bench::TNetSnmpOid;
using velorin::bench::TNetSnmpSession;
using velorin::monitor::TPollResult;
using velorin::monitor::TPollTarget;
using velorin::test::NetnsFixture;
using velorin::test::SnmpdFixture;

constexpr int kPairs = 300;
const char* const kIfIndexColumn = "1.3.6.1.2.1.2.2.1.1";

velorin::monitor::TSnmpSettings SettingsFor(const SnmpdFixture& agent) {
  velorin::monitor::TSnmpSettings s;
  s.Host = agent.Host();
  s.Port = agent.Port();
  s.Community = "public";
  s.Version = velorin::snmp::snmpV2c;
  s.TimeoutMs = 5000;
  s.Retries = 1;
  return s;
}

// Every interface of the device, with its 64-bit counters as discovery picks them for version 2c.
std::vector<TPollTarget> AllInterfaces(const velorin::monitor::TSnmpSettings& settings) {
  std::vector<TPollTarget> targets;
  for (const auto& bind : velorin::monitor::CreateClient(settings)->Walk(kIfIndexColumn))
    targets.push_back({static_cast<std::int32_t>(bind.IntValue), true});
  return targets;
}

// The OIDs of each GET the cycle sends, in the library's form.
std::vector<std::vector<TNetSnmpOid>> BatchOids(const std::vector<TPollTarget>& targets) {
  std::vector<std::vector<TNetSnmpOid>> batches;
  for (std::size_t first = 0; first < targets.size(); first += velorin::monitor::kPollBatchSize) {
    const std::size_t last = std::min(targets.size(), first + velorin::monitor::kPollBatchSize);
    std::vector<std::string> oids;
    for (std::size_t i = first; i < last; ++i)
      for (std::string& oid : velorin::monitor::PollOids(targets[i])) oids.push_back(std::move(oid));
    batches.push_back(velorin::bench::NetSnmpOids(oids));
  }
  return batches;
}

struct TSetup {
  velorin::monitor::IPollRequester* Ours;
  TNetSnmpSession* NetSnmp;
  std::vector<TPollTarget> Targets;
  std::vector<std::vector<TNetSnmpOid>> Batches;
  std::unique_ptr<velorin::monitor::TPollPlan> Plan;  // made once, as the polling thread does
};

// One cycle; throws unless every interface was read, so neither side is timed on error paths.
void OurCycle(TSetup& setup) {
  std::vector<TPollResult> results = velorin::monitor::EmptyPollResults(setup.Targets);
  const std::string error = velorin::monitor::PollCycle(*setup.Ours, *setup.Plan, results, [] { return false; });
  if (!error.empty()) throw std::runtime_error("poll cycle failed: " + error);
  for (const TPollResult& result : results)
    if (!result.Valid || !result.ErrValid || result.OperStatus == 0)
      throw std::runtime_error("poll cycle left ifIndex " + std::to_string(result.IfIndex) + " unread");
}

void Velorin(benchmark::State& state, TSetup* setup) {
  for (auto _ : state) OurCycle(*setup);
  state.counters["interfaces"] = static_cast<double>(setup->Targets.size());
}

void NetSnmp(benchmark::State& state, TSetup* setup) {
  for (auto _ : state)
    for (const auto& batch : setup->Batches) setup->NetSnmp->Get(batch);
  state.counters["interfaces"] = static_cast<double>(setup->Targets.size());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const velorin::bench::TNetSnmpLibrary library("velorin_bench");
  // Started on this thread: the agent is bound to the life of the thread that starts it.
  NetnsFixture ns(velorin::test::NetnsOptions{kPairs, false, false});
  if (!ns.Available()) {
    std::fprintf(stderr, "poll_cycle_bench: no network namespace: %s\n", ns.UnavailableReason().c_str());
    return 1;
  }
  const SnmpdFixture& agent = ns.StartSnmpd();
  const velorin::monitor::TSnmpSettings settings = SettingsFor(agent);

  auto ours = velorin::monitor::CreateClientRequester(settings);
  TNetSnmpSession netSnmp = TNetSnmpSession::V2c(agent.Target(), settings.Community, 5'000'000, 1);
  TSetup setup{ours.get(), &netSnmp, AllInterfaces(settings), {}, nullptr};
  setup.Batches = BatchOids(setup.Targets);
  setup.Plan = std::make_unique<velorin::monitor::TPollPlan>(setup.Targets);
  OurCycle(setup);
  for (const auto& batch : setup.Batches) netSnmp.Get(batch);

  benchmark::RegisterBenchmark("PollCycle/Velorin", Velorin, &setup)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("PollCycle/NetSnmp", NetSnmp, &setup)->Unit(benchmark::kMillisecond)->UseRealTime();
  velorin::bench::TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  if (const auto ratio = reporter.Ratio("PollCycle/Velorin", "PollCycle/NetSnmp"))
    std::printf("\nPoll cycle of %zu interfaces (%zu GETs), Velorin / Net-SNMP library (best wall time): %.2f\n",
                setup.Targets.size(), setup.Batches.size(), *ratio);
  benchmark::Shutdown();
  return 0;
}

// Interface discovery of a device with 600 veth interfaces (a network namespace with its own
// Net-SNMP agent), against the same reads done with Net-SNMP's command-line tools in the same run:
// one snmpget of the three system objects and one snmpbulkwalk per column. Needs root; without a
// namespace it says why and measures nothing.
//
// The veths carry no addresses: snmpd rebuilds its ipAddrTable for every request (some 0.25 s per
// GETBULK of 25 rows with 300 addresses), which would make the agent, not the manager, the measure.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "best_time_reporter.h"
#include "monitor/discovery.h"
#include "monitor/mib_oids.h"
#include "netns_fixture.h"
#include "snmpd_fixture.h"

namespace {

using velorin::test::NetnsFixture;
using velorin::test::SnmpdFixture;
using velorin::bench::TRatioReporter;
using namespace velorin::monitor;  // the MIB object names of mib_oids.h

constexpr int kPairs = 300;
constexpr int kMaxRepetitions = 25;

// The columns discovery walks for version 2c, in its order.
const std::vector<std::string> kColumns = {kIfDescr,        kIfSpeed,        kIfAdminStatus,    kIfOperStatus,
                                           kIfName,         kIfAlias,        kIfHighSpeed,      kIfHCInOctets,
                                           kIpAdEntNetMask, kIpAdEntIfIndex, kIpAddressPrefix, kIpAddressIfIndex};

velorin::monitor::TSnmpSettings SettingsFor(const SnmpdFixture& agent) {
  velorin::monitor::TSnmpSettings s;
  s.Host = agent.Host();
  s.Port = agent.Port();
  s.Community = "public";
  s.Version = velorin::snmp::snmpV2c;
  s.TimeoutMs = 5000;
  s.Retries = 1;
  s.MaxRepetitions = kMaxRepetitions;
  return s;
}

void RunTool(const SnmpdFixture& agent, std::vector<std::string> argv) {
  const velorin::test::ProcessResult r = agent.RunTool(std::move(argv));
  if (r.exitCode != 0) throw std::runtime_error("Net-SNMP tool failed: " + r.err);
}

void Discovery(benchmark::State& state, const SnmpdFixture* agent) {
  std::size_t ports = 0;
  for (auto _ : state) {
    velorin::monitor::TDeviceInfo device;
    ports = velorin::monitor::DiscoverInterfaces(SettingsFor(*agent), device).size();
  }
  state.counters["interfaces"] = static_cast<double>(ports);
}

void NetSnmpTools(benchmark::State& state, const SnmpdFixture* agent) {
  const std::string repetitions = "-Cr" + std::to_string(kMaxRepetitions);
  for (auto _ : state) {
    RunTool(*agent, {"snmpget", "-v2c", "-c", "public", "-On", "-t", "5", "-r", "1", agent->Target(),
                     kSysName, kSysDescr, kSysUpTime});
    for (const std::string& column : kColumns) {
      RunTool(*agent, {"snmpbulkwalk", "-v2c", "-c", "public", "-On", "-t", "5", "-r", "1", repetitions,
                       agent->Target(), column});
    }
  }
}

// What one tool run costs besides its requests: a single one-object GET.
void NetSnmpOneGet(benchmark::State& state, const SnmpdFixture* agent) {
  for (auto _ : state) {
    RunTool(*agent, {"snmpget", "-v2c", "-c", "public", "-On", "-t", "5", "-r", "1", agent->Target(),
                     kSysUpTime});
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Started on this thread: the agent is bound to the life of the thread that starts it.
  NetnsFixture ns(velorin::test::NetnsOptions{kPairs, false, false});
  if (!ns.Available()) {
    std::fprintf(stderr, "discovery_bench: no network namespace: %s\n", ns.UnavailableReason().c_str());
    return 1;
  }
  const SnmpdFixture& agent = ns.StartSnmpd();

  benchmark::RegisterBenchmark("Discovery", Discovery, &agent)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("NetSnmpTools", NetSnmpTools, &agent)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("NetSnmpOneGet", NetSnmpOneGet, &agent)->Unit(benchmark::kMillisecond)->UseRealTime();
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const double ours = reporter.Best("Discovery");
  const double tools = reporter.Best("NetSnmpTools");
  const double oneGet = reporter.Best("NetSnmpOneGet");
  if (ours > 0 && tools > 0) {
    std::printf("\nDiscovery / Net-SNMP tools (1 snmpget + %zu snmpbulkwalk, best wall time): %.2f\n",
                kColumns.size(), ours / tools);
    // Every tool run also starts a process; take that away once per run for a second view.
    const double toolRequests = tools - static_cast<double>(kColumns.size() + 1) * oneGet;
    if (toolRequests > 0) std::printf("Discovery / the tools less 13 one-object GET runs: %.2f\n", ours / toolRequests);
  }
  benchmark::Shutdown();
  return 0;
}

// End-to-end SNMPv2c requests: N sequential GETs of 40 objects against one Net-SNMP agent, with
// our client and with Net-SNMP's own library (libnetsnmp, the code behind snmpget) in the same run.
// Each iteration is the whole loop: build, encode, send, wait for the agent, decode, N times.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "best_time_reporter.h"
#include "netsnmp_session.h"
#include "snmp/client.h"
#include "snmpd_fixture.h"

namespace {

using velorin::bench::TNetSnmpOid;
using velorin::bench::TNetSnmpSession;
using velorin::snmp::TSnmpClient;
using velorin::test::SnmpdFixture;

constexpr int kRequestsPerLoop = 100;
const std::string kCommunity = "public";

// sysDescr.0 .. sysLocation.0 and sysORLastChange.0 (the agent sets no sysServices), then lo's (ifIndex 1) ifTable columns ifIndex .. ifSpecific, then its
// ifXTable columns ifName .. ifHCOutBroadcastPkts: 7 + 22 + 11 objects every Linux snmpd has.
std::vector<std::string> FortyObjects() {
  std::vector<std::string> oids;
  for (int scalar : {1, 2, 3, 4, 5, 6, 8}) oids.push_back("1.3.6.1.2.1.1." + std::to_string(scalar) + ".0");
  for (int column = 1; column <= 22; ++column) oids.push_back("1.3.6.1.2.1.2.2.1." + std::to_string(column) + ".1");
  for (int column = 1; column <= 11; ++column)
    oids.push_back("1.3.6.1.2.1.31.1.1.1." + std::to_string(column) + ".1");
  return oids;
}

std::unique_ptr<TSnmpClient> OurClient(const SnmpdFixture& agent) {
  auto client = std::make_unique<TSnmpClient>();
  client->SetHost(agent.Host());
  client->SetPort(agent.Port());
  client->SetVersion(velorin::snmp::snmpV2c);
  client->SetCommunity(kCommunity);
  client->SetTimeout(5000);
  client->SetRetries(1);
  return client;
}

// Both sides must read real values, or the comparison measures error paths.
void CheckAllExist(TSnmpClient& client, const std::vector<std::string>& oids) {
  const auto binds = client.Get(oids);
  if (binds.size() != oids.size()) throw std::runtime_error("the agent answered a different number of objects");
  std::string missing;
  for (const auto& bind : binds)
    if (bind.IsException()) missing += " " + bind.Oid;
  if (!missing.empty()) throw std::runtime_error("the agent does not have" + missing);
}

struct TSetup {
  TSnmpClient* Ours;
  TNetSnmpSession* NetSnmp;
  std::vector<std::string> Oids;
  std::vector<TNetSnmpOid> NetSnmpOids;
};

void Velorin(benchmark::State& state, TSetup* setup) {
  for (auto _ : state)
    for (int i = 0; i < kRequestsPerLoop; ++i) benchmark::DoNotOptimize(setup->Ours->Get(setup->Oids));
  state.SetItemsProcessed(state.iterations() * kRequestsPerLoop);
}

void NetSnmp(benchmark::State& state, TSetup* setup) {
  for (auto _ : state)
    for (int i = 0; i < kRequestsPerLoop; ++i) setup->NetSnmp->Get(setup->NetSnmpOids);
  state.SetItemsProcessed(state.iterations() * kRequestsPerLoop);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  const velorin::bench::TNetSnmpLibrary library("velorin_bench");
  SnmpdFixture agent;  // started on this thread, which it belongs to

  auto ours = OurClient(agent);
  TNetSnmpSession netSnmp = TNetSnmpSession::V2c(agent.Target(), kCommunity, 5'000'000, 1);
  TSetup setup{ours.get(), &netSnmp, FortyObjects(), {}};
  setup.NetSnmpOids = velorin::bench::NetSnmpOids(setup.Oids);
  CheckAllExist(*ours, setup.Oids);
  netSnmp.Get(setup.NetSnmpOids);

  benchmark::RegisterBenchmark("V2cGet40Loop/Velorin", Velorin, &setup)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("V2cGet40Loop/NetSnmp", NetSnmp, &setup)->Unit(benchmark::kMillisecond)->UseRealTime();
  velorin::bench::TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  if (const auto ratio = reporter.Ratio("V2cGet40Loop/Velorin", "V2cGet40Loop/NetSnmp"))
    std::printf("\n%d sequential SNMPv2c GETs of 40 objects, Velorin / Net-SNMP library (best wall time): %.2f\n",
                kRequestsPerLoop, *ratio);
  if (const auto ratio = reporter.MedianCpuRatio("V2cGet40Loop/Velorin", "V2cGet40Loop/NetSnmp"))
    std::printf("%d sequential SNMPv2c GETs of 40 objects, Velorin / Net-SNMP library (median CPU time): %.2f\n",
                kRequestsPerLoop, *ratio);
  benchmark::Shutdown();
  return 0;
}

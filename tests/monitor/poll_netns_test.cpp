// The polling thread against an agent in a network namespace whose interfaces only carry what the
// test sends: a cycle over many interfaces, and rates that must match the kernel's byte counters.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "monitor/port_info.h"
#include "monitor/time_stamp.h"
#include "netns_fixture.h"
#include "poll_agent_support.h"

namespace velorin::monitor {
namespace {

using namespace std::chrono_literals;
using test::AgentInterfaces;
using test::AgentSettings;
using test::PollAgent;
using test::PumpUntil;
using test::TPollRun;
using velorin::test::NetnsFixture;
using velorin::test::NetnsOptions;

TEST(PollNetnsTest, OneCycleReadsTwentyTwoInterfacesInThreeRequests) {
  NetnsFixture ns(NetnsOptions{10, false, false});
  if (!ns.Available()) GTEST_SKIP() << "no network namespace: " << ns.UnavailableReason();
  velorin::test::SnmpdFixture& agent = ns.StartSnmpd();
  const TSnmpSettings settings = AgentSettings(agent, snmp::snmpV2c);
  std::vector<TPollTarget> targets;
  for (const auto& i : AgentInterfaces(settings)) targets.push_back(i.Target);
  ASSERT_EQ(targets.size(), 22u) << "lo, 20 veth ends and the uplink";

  TPollRun run;
  const std::uint64_t packets = agent.CountInPackets([&] { run = PollAgent(settings, targets, 1); });
  ASSERT_EQ(run.results.size(), 1u);
  EXPECT_EQ(packets, 3u);
  EXPECT_EQ(run.errors[0], "");
  for (std::size_t k = 0; k < targets.size(); ++k) {
    EXPECT_EQ(run.results[0][k].IfIndex, targets[k].IfIndex);
    EXPECT_TRUE(run.results[0][k].Valid) << targets[k].IfIndex;
    EXPECT_EQ(run.results[0][k].OperStatus, 1) << targets[k].IfIndex;
  }
}

// The main window's side of a measurement: ports fed with every delivery, and for each port the
// bits its rate samples stand for (rate x the sample's time span), so rates can be compared with
// byte counts.
class TPortRecorder {
 public:
  explicit TPortRecorder(const std::vector<TPollTarget>& targets) : FPorts(targets.size()), FLastTick(targets.size()) {
    for (std::size_t k = 0; k < targets.size(); ++k) {
      FPorts[k].IfIndex = targets[k].IfIndex;
      FPorts[k].Use64 = targets[k].Use64;
    }
    FInBits.resize(targets.size());
    FOutBits.resize(targets.size());
  }

  TPollDataEvent Receiver() {
    return [this](std::vector<TPollResult> results, const std::string& error) {
      if (!error.empty()) FErrors.push_back(error);
      for (std::size_t k = 0; k < results.size(); ++k) Apply(k, results[k]);
      ++FDeliveries;
    };
  }

  int Deliveries() const { return FDeliveries; }
  const std::vector<std::string>& Errors() const { return FErrors; }
  const TPortInfo& Port(std::size_t k) const { return FPorts[k]; }
  // Mean rates over the whole measurement, weighted by time, in bit/s.
  double MeanInBps(std::size_t k) const { return FInBits[k] / WindowSeconds(); }
  double MeanOutBps(std::size_t k) const { return FOutBits[k] / WindowSeconds(); }
  double WindowSeconds() const {
    return static_cast<double>(FLastTick[0] - FFirstTick) / static_cast<double>(kTicksPerSecond);
  }

 private:
  void Apply(std::size_t k, const TPollResult& r) {
    if (!r.Valid) return;
    const std::int64_t samples = FPorts[k].SampleCount;
    FPorts[k].ApplyResult(r);
    if (FPorts[k].SampleCount != samples) {
      const double dt = static_cast<double>(r.Tick - FLastTick[k]) / static_cast<double>(kTicksPerSecond);
      FInBits[k] += FPorts[k].InBps * dt;
      FOutBits[k] += FPorts[k].OutBps * dt;
    } else if (k == 0) {
      FFirstTick = r.Tick;
    }
    FLastTick[k] = r.Tick;
  }

  std::vector<TPortInfo> FPorts;
  std::vector<std::int64_t> FLastTick;
  std::vector<double> FInBits;
  std::vector<double> FOutBits;
  std::vector<std::string> FErrors;
  std::int64_t FFirstTick = 0;
  int FDeliveries = 0;
};

struct TKernelBytes {
  std::uint64_t aTx = 0, aRx = 0, bTx = 0, bRx = 0;
};

// Traffic in both directions over one veth pair (different amounts, so a swap of in and out or of
// the two ends shows), polled with 64-bit counters (v2c) and 32-bit counters (v1) at once. The
// agent caches interface data for about three seconds, so the comparison covers the whole quiet-
// busy-quiet stretch: both of its ends are quiet, where the agent's lag does not matter.
TEST(PollNetnsTest, RatesFromPolledCountersMatchTheKernelsByteCounters) {
  NetnsFixture ns(NetnsOptions{2, false, false});
  if (!ns.Available()) GTEST_SKIP() << "no network namespace: " << ns.UnavailableReason();
  velorin::test::SnmpdFixture& agent = ns.StartSnmpd();
  const std::string a = NetnsFixture::VethName(0, false);
  const std::string b = NetnsFixture::VethName(0, true);
  const std::string idle = NetnsFixture::VethName(1, false);

  std::map<snmp::TSnmpVersion, std::vector<TPollTarget>> targets;
  for (const snmp::TSnmpVersion version : {snmp::snmpV1, snmp::snmpV2c}) {
    std::map<std::string, TPollTarget> byName;
    for (const auto& i : AgentInterfaces(AgentSettings(agent, version))) byName[i.Name] = i.Target;
    ASSERT_EQ(byName.count(a) + byName.count(b) + byName.count(idle), 3u);
    targets[version] = {byName[a], byName[b], byName[idle]};
  }
  ASSERT_TRUE(targets[snmp::snmpV2c][0].Use64);
  ASSERT_FALSE(targets[snmp::snmpV1][0].Use64);

  auto kernel = [&] {
    return TKernelBytes{ns.ReadStatistic(a, "tx_bytes"), ns.ReadStatistic(a, "rx_bytes"),
                        ns.ReadStatistic(b, "tx_bytes"), ns.ReadStatistic(b, "rx_bytes")};
  };

  MainThreadQueue queue;
  TPortRecorder v1(targets[snmp::snmpV1]);
  TPortRecorder v2c(targets[snmp::snmpV2c]);
  TKernelBytes before;
  TKernelBytes after;
  {
    TPollThread poll1(AgentSettings(agent, snmp::snmpV1), targets[snmp::snmpV1], 500, v1.Receiver(), queue);
    TPollThread poll2(AgentSettings(agent, snmp::snmpV2c), targets[snmp::snmpV2c], 500, v2c.Receiver(), queue);
    ASSERT_TRUE(PumpUntil(queue, [&] { return v1.Deliveries() >= 2 && v2c.Deliveries() >= 2; }));
    before = kernel();
    for (int round = 0; round < 6; ++round) {
      ns.SendFrames(a, 150, 1000);
      ns.SendFrames(b, 100, 600);
      PumpUntil(queue, [] { return false; }, 500ms);
    }
    after = kernel();
    // Quiet long enough for the agent's cache to catch up with the last frames.
    PumpUntil(queue, [] { return false; }, 5s);
  }
  const double aToB = static_cast<double>(after.aTx - before.aTx) * 8;
  const double bToA = static_cast<double>(after.bTx - before.bTx) * 8;
  ASSERT_EQ(after.bRx - before.bRx, after.aTx - before.aTx) << "the veth pair lost frames";
  ASSERT_GT(aToB, 0);

  for (const auto& [name, port] : std::map<std::string, const TPortRecorder*>{{"v1", &v1}, {"v2c", &v2c}}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(port->Errors().empty()) << port->Errors().front();
    const double window = port->WindowSeconds();
    ASSERT_GT(window, 5.0);
    const double tolerance = 0.01;
    EXPECT_NEAR(port->MeanOutBps(0), aToB / window, aToB / window * tolerance) << a << " out";
    EXPECT_NEAR(port->MeanInBps(0), bToA / window, bToA / window * tolerance) << a << " in";
    EXPECT_NEAR(port->MeanInBps(1), aToB / window, aToB / window * tolerance) << b << " in";
    EXPECT_NEAR(port->MeanOutBps(1), bToA / window, bToA / window * tolerance) << b << " out";
    EXPECT_GT(port->Port(2).SampleCount, 0);
    EXPECT_EQ(port->Port(2).PeakIn, 0.0) << idle;
    EXPECT_EQ(port->Port(2).PeakOut, 0.0) << idle;
    EXPECT_GE(port->Port(0).PeakOut, aToB / window) << "a peak below the mean";
  }
}

}  // namespace
}  // namespace velorin::monitor

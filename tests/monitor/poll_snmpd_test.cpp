// The polling thread against a real Net-SNMP agent: requests per cycle as the agent counts them,
// error-status replies, an agent that stops answering, and SNMPv3 engine discovery.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "monitor/mib_oids.h"
#include "monitor/poll_thread.h"
#include "isolated_agent.h"
#include "poll_agent_support.h"
#include "snmp/snmp_error.h"
#include "snmpd_fixture.h"

namespace velorin::monitor {
namespace {

using namespace std::chrono_literals;
using test::AgentInterfaces;
using test::AgentSettings;
using test::PollAgent;
using test::TPollRun;
using velorin::test::IsolatedAgent;
using velorin::test::SnmpdFixture;
using velorin::test::SnmpdOptions;

constexpr std::int32_t kMissingIfIndex = 99999;

std::vector<TPollTarget> TargetsOf(const TSnmpSettings& settings) {
  std::vector<TPollTarget> targets;
  for (const auto& i : AgentInterfaces(settings)) targets.push_back(i.Target);
  return targets;
}

// `count` targets taken round-robin from the agent's interfaces, so a small machine still fills
// several batches.
std::vector<TPollTarget> Cycled(const std::vector<TPollTarget>& interfaces, std::size_t count) {
  std::vector<TPollTarget> out;
  for (std::size_t k = 0; k < count; ++k) out.push_back(interfaces[k % interfaces.size()]);
  return out;
}

std::string Oid(const char* column, std::int32_t ifIndex) { return std::string(column) + "." + std::to_string(ifIndex); }

// The polls are compared with the agent's own later reads, so no other test may change its interfaces.
TEST(PollSnmpdTest, OneCycleReadsEveryInterfaceWithOneRequestPerEight) {
  IsolatedAgent isolated;
  SnmpdFixture& agent = isolated.Agent();
  for (const snmp::TSnmpVersion version : {snmp::snmpV1, snmp::snmpV2c}) {
    SCOPED_TRACE(version == snmp::snmpV1 ? "v1" : "v2c");
    const TSnmpSettings settings = AgentSettings(agent, version);
    const std::vector<TPollTarget> interfaces = TargetsOf(settings);
    ASSERT_FALSE(interfaces.empty());
    const std::vector<TPollTarget> targets = Cycled(interfaces, 20);
    TPollRun run;
    const std::uint64_t packets = agent.CountInPackets([&] { run = PollAgent(settings, targets, 1); });
    ASSERT_EQ(run.results.size(), 1u);
    EXPECT_EQ(packets, 3u) << "20 interfaces take batches of 8, 8 and 4";
    EXPECT_EQ(run.errors[0], "");
    ASSERT_EQ(run.results[0].size(), targets.size());
    for (std::size_t k = 0; k < targets.size(); ++k) {
      const TPollResult& r = run.results[0][k];
      SCOPED_TRACE(r.IfIndex);
      EXPECT_EQ(r.IfIndex, targets[k].IfIndex);
      EXPECT_TRUE(r.Valid);
      EXPECT_TRUE(r.ErrValid);
      if (k >= interfaces.size()) continue;  // the agent's own reads below are slow: each interface once
      EXPECT_EQ(r.OperStatus, static_cast<std::int32_t>(agent.GetCounter(Oid(kIfOperStatus, r.IfIndex))));
      // The counters only grow, so the agent's own later reading bounds ours from above.
      const char* inColumn = targets[k].Use64 ? kIfHCInOctets : kIfInOctets;
      EXPECT_LE(r.InOctets, agent.GetCounter(Oid(inColumn, r.IfIndex)));
      EXPECT_EQ(r.InErrors, agent.GetCounter(Oid(kIfInErrors, r.IfIndex)));
    }
  }
}

// A version-1 agent fails a whole GET with noSuchName for one missing interface; a version-2c agent
// answers noSuchInstance for it alone.
TEST(PollSnmpdTest, AMissingInterfaceInABatch) {
  IsolatedAgent isolated;
  SnmpdFixture& agent = isolated.Agent();
  struct TCase {
    const char* name;
    snmp::TSnmpVersion version;
    std::size_t count;
    std::size_t missingAt;
    std::uint64_t packets;
    std::string error;  // how the error text starts (the agent picks the error index)
  };
  const std::vector<TCase> cases = {
      {"v1, third of eight", snmp::snmpV1, 8, 2, 9, ""},
      {"v1, alone in the last batch", snmp::snmpV1, 9, 8, 2, "SNMP-Fehler: " + snmp::ErrorStatusName(2) + " (Index "},
      {"v2c, third of eight", snmp::snmpV2c, 8, 2, 1, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TSnmpSettings settings = AgentSettings(agent, c.version);
    std::vector<TPollTarget> targets = Cycled(TargetsOf(settings), c.count);
    targets[c.missingAt] = {kMissingIfIndex, false};
    TPollRun run;
    const std::uint64_t packets = agent.CountInPackets([&] { run = PollAgent(settings, targets, 1); });
    ASSERT_EQ(run.results.size(), 1u);
    EXPECT_EQ(packets, c.packets);
    EXPECT_EQ(run.errors[0].substr(0, c.error.size()), c.error);
    EXPECT_EQ(run.errors[0].empty(), c.error.empty());
    for (std::size_t k = 0; k < targets.size(); ++k) {
      EXPECT_EQ(run.results[0][k].Valid, k != c.missingAt) << k;
      EXPECT_EQ(run.results[0][k].IfIndex, targets[k].IfIndex);
    }
  }
}

TEST(PollSnmpdTest, AnAgentThatStopsAnsweringCostsOneTimeOutPerCycle) {
  IsolatedAgent isolated;
  SnmpdFixture& agent = isolated.Agent();
  // Long enough that a busy machine's delays stay far below the cost of a second batch's time-outs.
  constexpr std::int32_t kTimeoutMs = 2000;
  constexpr std::int32_t kRetries = 1;
  const TSnmpSettings settings = AgentSettings(agent, snmp::snmpV2c, kTimeoutMs, kRetries);
  const std::vector<TPollTarget> targets = Cycled(TargetsOf(settings), 20);
  TPollRun run;
  const std::uint64_t packets = agent.CountInPackets([&] {
    agent.Pause();
    run = PollAgent(settings, targets, 1);
    agent.Resume();  // the queued requests are counted once the agent runs again
  });
  ASSERT_EQ(run.results.size(), 1u);
  EXPECT_EQ(packets, static_cast<std::uint64_t>(kRetries + 1)) << "only the first batch is tried";
  const auto expected = std::chrono::milliseconds((kRetries + 1) * kTimeoutMs);
  EXPECT_GE(run.firstDelivery, expected - 20ms);
  EXPECT_LT(run.firstDelivery, 2 * expected) << "the time-out must not be paid per batch";
  EXPECT_EQ(run.errors[0].rfind("Zeitüberschreitung", 0), 0u) << run.errors[0];
  for (const TPollResult& r : run.results[0]) EXPECT_FALSE(r.Valid);
}

// The thread keeps its client, so the engine is discovered for the first cycle only: three cycles
// cost what a fresh client's first request costs, plus one request per further cycle.
TEST(PollSnmpdTest, SnmpV3DiscoversTheEngineOncePerThread) {
  SnmpdOptions options;
  options.users = {velorin::test::MakeUser("SHA-256", "AES")};
  SnmpdFixture agent(options);
  TSnmpSettings settings = AgentSettings(agent, snmp::snmpV3);
  settings.UserName = options.users[0].name;
  settings.AuthProtocol = snmp::authSHA256;
  settings.AuthPassword = velorin::test::kAuthPassword;
  settings.PrivProtocol = snmp::privAES128;
  settings.PrivPassword = velorin::test::kPrivPassword;
  const std::vector<TPollTarget> targets = {{1, true}};

  std::uint64_t firstRequest = 0;
  try {
    const auto client = CreateClient(settings);
    firstRequest = agent.CountInPackets([&] { client->Get({Oid(kIfOperStatus, 1)}); });
  } catch (const snmp::ESnmpError& e) {
    if (std::string(e.what()).find("noch nicht") != std::string::npos)
      GTEST_SKIP() << "the SNMP client cannot do version 3 yet: " << e.what();
    throw;
  }
  ASSERT_GE(firstRequest, 2u) << "a fresh client discovers the engine first";

  TPollRun run;
  const std::uint64_t packets = agent.CountInPackets([&] { run = PollAgent(settings, targets, 3, 500); });
  ASSERT_EQ(run.results.size(), 3u);
  for (std::size_t c = 0; c < 3; ++c) {
    EXPECT_EQ(run.errors[c], "") << c;
    EXPECT_TRUE(run.results[c][0].Valid) << c;
  }
  EXPECT_EQ(packets, firstRequest + 2);
}

}  // namespace
}  // namespace velorin::monitor

// snmp_probe poll: its options, and a run against a real agent.
#include "probe_poll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "probe_args.h"
#include "isolated_agent.h"
#include "snmpd_fixture.h"

namespace velorin::probe {
namespace {

using Args = std::vector<std::string>;

// Long options take their value after '=' or as the next argument, and mix with short options in
// any order.
TEST(ProbePollArgs, IntervalAndCyclesDetachedOrWithEquals) {
  const TProbeArgs a = ParseProbeArgs({"poll", "10.0.0.1:1161", "--interval", "5", "--cycles=7", "-v1"});
  EXPECT_EQ(a.Command, cmdPoll);
  EXPECT_EQ(a.Host, "10.0.0.1");
  EXPECT_EQ(a.Port, 1161);
  EXPECT_EQ(a.IntervalS, 5);
  EXPECT_EQ(a.Cycles, 7);
  EXPECT_EQ(a.Version, snmp::snmpV1);
  // Without the long options, poll uses a 1 second interval and 3 cycles.
  const TProbeArgs defaults = ParseProbeArgs({"poll", "sw1"});
  EXPECT_EQ(defaults.IntervalS, 1);
  EXPECT_EQ(defaults.Cycles, 3);
}

// Each case is refused by ParseProbeArgs itself. The interval must be a whole number from 1 to
// 86400 and cycles at least 1 with a value given; unknown long options and an OID after poll are
// also errors.
TEST(ProbePollArgs, RejectsUnusableValues) {
  for (const Args& args : std::vector<Args>{{"poll", "h", "--interval", "0"},
                                            {"poll", "h", "--interval", "86401"},
                                            {"poll", "h", "--interval=1.5"},
                                            {"poll", "h", "--cycles", "0"},
                                            {"poll", "h", "--cycles"},
                                            {"poll", "h", "--speed", "3"},
                                            {"poll", "h", "1.3.6.1.2.1.1.1.0"}}) {
    EXPECT_THROW(ParseProbeArgs(args), EProbeUsage) << args.back();
  }
}

// One line per interface found: an agent whose interfaces no other test changes meanwhile.
TEST(ProbePoll, PrintsEachCycleAndTheRatesOfEveryInterface) {
  velorin::test::IsolatedAgent isolated;
  velorin::test::SnmpdFixture& agent = isolated.Agent();
  std::ostringstream out;
  std::ostringstream err;
  const int rc = RunProbe({"poll", agent.Host() + ":" + std::to_string(agent.Port()), "--cycles", "2"}, out, err);
  ASSERT_EQ(rc, 0) << err.str();
  std::istringstream lines(out.str());
  std::string line;
  std::vector<std::string> all;
  while (std::getline(lines, line)) all.push_back(line);
  // Layout: the device line, a line starting with the interface count, one "cycle N:" line per
  // cycle, then one line per interface.
  ASSERT_GE(all.size(), 5u) << out.str();
  EXPECT_EQ(all[0].rfind("Gerät: ", 0), 0u) << all[0];
  // stoul reads the leading count, which fixes the total at 4 + interfaces. Rate lines are printed
  // from the second cycle on, so with two cycles only cycle 2 adds them.
  const std::size_t interfaces = std::stoul(all[1]);
  ASSERT_GE(interfaces, 1u);
  ASSERT_EQ(all.size(), 4 + interfaces) << out.str();
  EXPECT_EQ(all[2].rfind("cycle 1: ", 0), 0u) << all[2];
  EXPECT_EQ(all[3].rfind("cycle 2: ", 0), 0u) << all[3];
  // Each interface line has five tab-separated fields: ifIndex, name, in rate, out rate and
  // status.
  for (std::size_t k = 4; k < all.size(); ++k) {
    const std::size_t tabs = static_cast<std::size_t>(std::count(all[k].begin(), all[k].end(), '\t'));
    EXPECT_EQ(tabs, 4u) << all[k];
    EXPECT_NE(all[k].find("bit/s"), std::string::npos) << all[k];
  }
}

// The stopped agent never answers, so the discovery step that starts poll times out after one 200
// ms attempt, and RunProbe returns 1.
TEST(ProbePoll, AnUnreachableAgentFailsInDiscovery) {
  velorin::test::SnmpdFixture agent;
  agent.Stop();
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunProbe({"poll", agent.Host() + ":" + std::to_string(agent.Port()), "-t", "200", "-r", "0"}, out, err), 1);
  EXPECT_NE(err.str().find("Zeitüberschreitung"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace velorin::probe

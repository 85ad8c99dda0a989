// TSnmpClient against a real Net-SNMP agent, compared with what the Net-SNMP tools print for the
// same agent.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "snmp/client.h"
#include "snmp/oid.h"
#include "isolated_agent.h"
#include "snmp/text_util.h"
#include "snmpd_fixture.h"
#include "tool_output.h"

namespace velorin::snmp {
namespace {

using test::SnmpdFixture;
using test::SnmpdOptions;

using tool_output::ExpectSameAsTool;
using tool_output::HexBytes;
using tool_output::kToolFormat;
using tool_output::ParseToolOutput;
using tool_output::TToolBinding;

// The fixture starts one isolated agent for the whole suite and every test shares it through the
// static FAgent, so Client and Tool work only between SetUpTestSuite and TearDownTestSuite.
class SnmpClientAgent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SnmpdOptions options;
    // A community that sees the system group only, so its walk runs into the end of the view.
    options.extraConfigLines = {"rocommunity sysonly default .1.3.6.1.2.1.1"};
    // ReachesTheAgentOverIpv6 needs this, since it addresses the agent through Host6.
    options.listenIpv6 = true;
    // The walks are compared with the tools' walks, so no other test may change the agent's interfaces.
    FIsolated = std::make_unique<test::IsolatedAgent>(options);
    // FAgent is a non-owning pointer into FIsolated; TearDownTestSuite clears it before resetting
    // FIsolated so that it never points at an agent already destroyed.
    FAgent = &FIsolated->Agent();
  }
  static void TearDownTestSuite() {
    FAgent = nullptr;
    FIsolated.reset();
  }

  // Each call builds a new client, so settings one test changes never leak into another; ten
  // seconds with one retry leaves room for a slow agent.
  static std::unique_ptr<TSnmpClient> Client(TSnmpVersion version, const std::string& community = "public") {
    auto client = std::make_unique<TSnmpClient>();
    client->SetHost(FAgent->Host());
    client->SetPort(FAgent->Port());
    client->SetVersion(version);
    client->SetCommunity(community);
    client->SetTimeout(10000);
    client->SetRetries(1);
    return client;
  }

  // The argument order is tool name, the caller's options, the shared output format, the agent's
  // target, then the OIDs: Tool("snmpget", {"-v1", "-c", "public"}, {oid}) runs snmpget -v1 -c
  // public, the format options, the target and oid. A non-zero exit is reported with the tool's
  // stderr, but the output is still parsed.
  static std::vector<TToolBinding> Tool(const std::string& tool, const std::vector<std::string>& args,
                                        const std::vector<std::string>& oids) {
    std::vector<std::string> argv{tool};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.insert(argv.end(), kToolFormat.begin(), kToolFormat.end());
    argv.push_back(FAgent->Target());
    argv.insert(argv.end(), oids.begin(), oids.end());
    const test::ProcessResult r = FAgent->RunTool(argv);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return ParseToolOutput(r.out);
  }

  static std::unique_ptr<test::IsolatedAgent> FIsolated;
  static SnmpdFixture* FAgent;
};

// Out-of-class definitions of the statics; FAgent starts as nullptr until SetUpTestSuite runs.
std::unique_ptr<test::IsolatedAgent> SnmpClientAgent::FIsolated;
SnmpdFixture* SnmpClientAgent::FAgent = nullptr;

constexpr const char* kSystem = "1.3.6.1.2.1.1";
constexpr const char* kIfTable = "1.3.6.1.2.1.2.2";

// The tool walks once with seven repetitions, while the client walks with 25, 7 and 1, so the rows
// it returns must not depend on the size of its batches.
TEST_F(SnmpClientAgent, WalksMatchSnmpwalkAndSnmpbulkwalk) {
  for (const char* root : {kSystem, kIfTable}) {
    const auto v1Tool = Tool("snmpwalk", {"-v1", "-c", "public"}, {root});
    ASSERT_FALSE(v1Tool.empty());
    ExpectSameAsTool(Client(snmpV1)->Walk(root), v1Tool);

    const auto v2Tool = Tool("snmpbulkwalk", {"-v2c", "-c", "public", "-Cr7"}, {root});
    for (int repetitions : {25, 7, 1}) {
      auto client = Client(snmpV2c);
      client->SetMaxRepetitions(repetitions);
      ExpectSameAsTool(client->Walk(root), v2Tool);
    }
  }
}

// -Cn0 -Cr4 gives the tool zero non-repeaters and four repetitions, the same request as
// GetBulk(roots, 4).
TEST_F(SnmpClientAgent, GetGetNextGetBulkMatchTheTools) {
  const std::vector<std::string> oids{"1.3.6.1.2.1.1.1.0", "1.3.6.1.2.1.1.2.0", "1.3.6.1.2.1.2.2.1.2.1",
                                      "1.3.6.1.2.1.2.2.1.5.1"};
  for (TSnmpVersion version : {snmpV1, snmpV2c}) {
    const std::string v = version == snmpV1 ? "-v1" : "-v2c";
    auto client = Client(version);
    ExpectSameAsTool(client->Get(oids), Tool("snmpget", {v, "-c", "public"}, oids));
    ExpectSameAsTool(client->GetNext(oids), Tool("snmpgetnext", {v, "-c", "public"}, oids));
  }
  const std::vector<std::string> roots{"1.3.6.1.2.1.1", "1.3.6.1.2.1.2.2.1.2"};
  ExpectSameAsTool(Client(snmpV2c)->GetBulk(roots, 4),
                   Tool("snmpbulkget", {"-v2c", "-c", "public", "-Cn0", "-Cr4"}, roots));
}

// 1.3.6.1.2.1.1.99.0 is not in the agent; the error index is the 1-based position of the failing
// binding, here 2. The time-out is caught first so it is told apart from the error-status reply.
TEST_F(SnmpClientAgent, V1UnknownObjectGivesNoSuchNameWithItsIndex) {
  try {
    Client(snmpV1)->Get({"1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.99.0"});
    ADD_FAILURE();
  } catch (const ESnmpTimeout&) {
    ADD_FAILURE() << "time-out instead of the error status";
  } catch (const ESnmpError& e) {
    EXPECT_STREQ(e.what(), "SNMP-Fehler: noSuchName (Index 2)");
    EXPECT_EQ(e.ErrorStatus(), 2);
    EXPECT_EQ(e.ErrorIndex(), 2);
  }
  // v2c reports the same object as an exception value instead.
  const auto v2 = Client(snmpV2c)->Get({"1.3.6.1.2.1.1.99.0"});
  ASSERT_EQ(v2.size(), 1u);
  EXPECT_EQ(v2[0].ValueType, TagNoSuchObject);
  EXPECT_TRUE(v2[0].IsException());
}

// Objects that do not change between two requests: ifIndex, ifMtu, ifSpeed, sysDescr, sysObjectID,
// and one the agent does not have.
TEST_F(SnmpClientAgent, GetValuesReadsTheTypesAndNumbersOfGetWithoutTexts) {
  // The last OID is not in the agent, so under v2c bare[5] is noSuchObject and under v1 the error
  // index is 6.
  const std::vector<std::string> oids{"1.3.6.1.2.1.2.2.1.1.1", "1.3.6.1.2.1.2.2.1.4.1", "1.3.6.1.2.1.2.2.1.5.1",
                                      "1.3.6.1.2.1.1.1.0", "1.3.6.1.2.1.1.2.0", "1.3.6.1.2.1.1.99.0"};
  auto client = Client(snmpV2c);
  const auto full = client->Get(oids);
  const auto bare = client->GetValues(EncodeOids(oids));
  ASSERT_EQ(bare.size(), full.size());
  for (std::size_t i = 0; i < full.size(); ++i) {
    EXPECT_EQ(bare[i].ValueType, full[i].ValueType) << oids[i];
    EXPECT_EQ(bare[i].IntValue, full[i].IntValue) << oids[i];
    EXPECT_EQ(bare[i].UIntValue, full[i].UIntValue) << oids[i];
    // Concatenating Oid and StrValue checks in one comparison that GetValues leaves both empty.
    EXPECT_EQ(bare[i].Oid + bare[i].StrValue, "") << oids[i];
  }
  EXPECT_EQ(bare[5].ValueType, TagNoSuchObject);
  EXPECT_TRUE(client->GetValues(EncodeOids({})).empty());
  // Version 1: the same error status as Get.
  try {
    Client(snmpV1)->GetValues(EncodeOids(oids));
    ADD_FAILURE();
  } catch (const ESnmpError& e) {
    EXPECT_STREQ(e.what(), "SNMP-Fehler: noSuchName (Index 6)");
  }
}

// An agent drops requests whose community it does not know, so the client only ever sees silence;
// 300 ms with no retry keeps the wait short.
TEST_F(SnmpClientAgent, WrongCommunityTimesOut) {
  auto client = Client(snmpV2c, "not-the-community");
  client->SetTimeout(300);
  client->SetRetries(0);
  try {
    client->Get({"1.3.6.1.2.1.1.1.0"});
    ADD_FAILURE();
  } catch (const ESnmpTimeout& e) {
    EXPECT_EQ(std::string(e.what()), "Zeitüberschreitung: keine Antwort von " + FAgent->Host() + ":" +
                                         std::to_string(FAgent->Port()) + " (Host, Community und SNMP-Version prüfen)");
  }
}

// The sysonly view ends with the system group, so a walk of its last subtree runs into the end of
// the view. rfind(last + ".", 0) == 0 checks that the first row lies inside that subtree.
TEST_F(SnmpClientAgent, WalkStopsAtTheEndOfTheView) {
  const std::string last = "1.3.6.1.2.1.1.9";  // sysORTable: the last subtree the community sees
  for (TSnmpVersion version : {snmpV1, snmpV2c}) {
    auto client = Client(version, "sysonly");
    const auto rows = client->Walk(last);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().Oid.rfind(last + ".", 0), 0u);
    if (version == snmpV2c) {
      // The row after the last one is endOfMibView, which ended the walk.
      const auto after = client->GetNext({rows.back().Oid});
      ASSERT_EQ(after.size(), 1u);
      EXPECT_EQ(after[0].ValueType, TagEndOfMibView);
    }
    const std::string v = version == snmpV1 ? "-v1" : "-v2c";
    ExpectSameAsTool(rows, Tool("snmpwalk", {v, "-c", "sysonly"}, {last}));
  }
}

// ifAlias of interface 1, written through the private community; the text holds multi-byte UTF-8
// characters.
TEST_F(SnmpClientAgent, SetStringWritesUtf8ByteForByte) {
  const std::string alias = "Büro – Kern äöüß";
  const std::string oid = "1.3.6.1.2.1.31.1.1.1.18.1";
  auto client = Client(snmpV2c, "private");
  const TSnmpVarBind echoed = client->SetString(oid, alias);
  EXPECT_EQ(echoed.Oid, oid);
  EXPECT_EQ(echoed.StrValue, alias);
  EXPECT_EQ(client->Get({oid}).at(0).StrValue, alias);
  // What the agent stored, as hex through the Net-SNMP tools.
  const test::ProcessResult stored =
      FAgent->RunTool({"snmpget", "-v2c", "-c", "public", "-Oqv", "-Ox", FAgent->Target(), oid});
  ASSERT_EQ(stored.exitCode, 0) << stored.err;
  // The tool prints the value in hex, so the comparison is against the raw bytes of the
  // std::string, not against any re-encoded text.
  EXPECT_EQ(HexBytes(stored.out), std::vector<std::uint8_t>(alias.begin(), alias.end()));
}

TEST_F(SnmpClientAgent, SetWithAReadOnlyCommunityIsRefused) {
  const std::string oid = "1.3.6.1.2.1.31.1.1.1.18.2";
  // A read-only community is refused with a different status per version; the index is 1 because
  // the request holds a single binding.
  const std::pair<TSnmpVersion, std::int32_t> cases[] = {{snmpV1, 2}, {snmpV2c, 6}};  // noSuchName, noAccess
  for (const auto& [version, status] : cases) {
    try {
      Client(version, "public")->SetString(oid, "x");
      ADD_FAILURE();
    } catch (const ESnmpError& e) {
      EXPECT_EQ(e.ErrorStatus(), status);
      EXPECT_EQ(std::string(e.what()), "SNMP-Fehler: " + ErrorStatusName(status) + " (Index 1)");
    }
  }
}

// Only the host changes to the IPv6 address; the answer must match the agent's own sysName.
TEST_F(SnmpClientAgent, ReachesTheAgentOverIpv6) {
  auto client = Client(snmpV2c);
  client->SetHost(FAgent->Host6());
  const auto rows = client->Get({"1.3.6.1.2.1.1.5.0"});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].StrValue, FAgent->Get("1.3.6.1.2.1.1.5.0"));
}

}  // namespace
}  // namespace velorin::snmp

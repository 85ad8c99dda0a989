// The SNMPv3 client against a real Net-SNMP agent: every security level and every pair of
// protocols compared with what snmpget/snmpbulkwalk print with the same credentials, the agent's
// reports, contexts, agent restarts and a SET.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "error_of.h"
#include "isolated_agent.h"
#include "snmp/client.h"
#include "snmpd_fixture.h"
#include "tool_output.h"

namespace velorin::snmp {
namespace {

using test::SnmpdFixture;
using test_util::ErrorOf;
using test::SnmpdOptions;
using test::SnmpdUser;
using tool_output::ExpectSameAsTool;
using tool_output::TToolBinding;

// Protocol names as Net-SNMP spells them ("" = none).
struct TUsmCase {
  std::string Auth;
  std::string Priv;
};

TSnmpAuthProtocol AuthOf(const std::string& name) {
  const std::pair<const char*, TSnmpAuthProtocol> table[] = {{"MD5", authMD5},         {"SHA", authSHA1},
                                                             {"SHA-224", authSHA224}, {"SHA-256", authSHA256},
                                                             {"SHA-384", authSHA384}, {"SHA-512", authSHA512}};
  for (const auto& [text, value] : table)
    if (name == text) return value;
  return authNone;
}

TSnmpPrivProtocol PrivOf(const std::string& name) {
  const std::pair<const char*, TSnmpPrivProtocol> table[] = {{"DES", privDES},         {"AES", privAES128},
                                                             {"AES-192", privAES192}, {"AES-256", privAES256},
                                                             {"AES-192-C", privAES192C}, {"AES-256-C", privAES256C}};
  for (const auto& [text, value] : table)
    if (name == text) return value;
  return privNone;
}

std::string LevelOf(const TUsmCase& c) {
  return c.Auth.empty() ? "noAuthNoPriv" : c.Priv.empty() ? "authNoPriv" : "authPriv";
}

// The tool's v3 options for a user of the fixture.
std::vector<std::string> ToolCredentials(const std::string& user, const TUsmCase& c) {
  std::vector<std::string> args{"-v3", "-u", user, "-l", LevelOf(c)};
  if (!c.Auth.empty()) args.insert(args.end(), {"-a", c.Auth, "-A", test::kAuthPassword});
  if (!c.Priv.empty()) args.insert(args.end(), {"-x", c.Priv, "-X", test::kPrivPassword});
  return args;
}

std::unique_ptr<TSnmpClient> V3Client(const SnmpdFixture& agent, const std::string& user, const TUsmCase& c) {
  auto client = std::make_unique<TSnmpClient>();
  client->SetHost(agent.Host());
  client->SetPort(agent.Port());
  client->SetVersion(snmpV3);
  client->SetTimeout(10000);
  client->SetRetries(1);
  client->SetUserName(user);
  client->SetAuthProtocol(AuthOf(c.Auth));
  client->SetAuthPassword(c.Auth.empty() ? "" : test::kAuthPassword);
  client->SetPrivProtocol(PrivOf(c.Priv));
  client->SetPrivPassword(c.Priv.empty() ? "" : test::kPrivPassword);
  return client;
}

std::vector<TToolBinding> RunTool(const SnmpdFixture& agent, const std::string& tool, std::vector<std::string> args,
                                  const std::vector<std::string>& oids) {
  args.insert(args.begin(), tool);
  args.insert(args.end(), tool_output::kToolFormat.begin(), tool_output::kToolFormat.end());
  args.push_back(agent.Target());
  args.insert(args.end(), oids.begin(), oids.end());
  const test::ProcessResult r = agent.RunTool(args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return tool_output::ParseToolOutput(r.out);
}

std::string HexOf(const TBytes& bytes) {
  std::string hex;
  for (std::uint8_t b : bytes) {
    char buf[3];
    std::snprintf(buf, sizeof buf, "%.2X", b);
    hex += buf;
  }
  return hex;
}

const std::vector<std::string> kGetOids{"1.3.6.1.2.1.1.1.0", "1.3.6.1.2.1.1.2.0", "1.3.6.1.2.1.1.5.0",
                                        "1.3.6.1.2.1.2.2.1.2.1"};
constexpr const char* kSystem = "1.3.6.1.2.1.1";
constexpr const char* kIfTable = "1.3.6.1.2.1.2.2";
constexpr const char* kContext = "velorin-ctx";
constexpr const char* kIfAlias1 = "1.3.6.1.2.1.31.1.1.1.18.1";

std::vector<TUsmCase> AllCases() {
  std::vector<TUsmCase> cases{{"", ""}};
  for (const std::string& auth : test::kAuthProtocols) {
    cases.push_back({auth, ""});
    for (const std::string& priv : test::kPrivProtocols) cases.push_back({auth, priv});
  }
  return cases;
}

// Requests other than GET and walk, and the agent's answers to wrong settings, on the same agent
// (ctest runs each test in a process of its own, so the matrix is one table-driven test).
// One agent serves every user of the matrix, a writable user and a context.
class SnmpV3AgentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SnmpdOptions options;
    options.users = test::AllUsmUsers();
    SnmpdUser writer = test::MakeUser("SHA-256", "AES");
    writer.name = "rwuser";
    writer.writable = true;
    options.users.push_back(writer);
    options.contextName = kContext;
    // Walks of the interface table are compared with the tools' walks: no other test may change it.
    FAgent = std::make_unique<test::IsolatedAgent>(options);
  }
  static void TearDownTestSuite() { FAgent.reset(); }
  static SnmpdFixture& Agent() { return FAgent->Agent(); }
  static std::unique_ptr<TSnmpClient> Client(const TUsmCase& c) {
    return V3Client(Agent(), test::UserNameFor(c.Auth, c.Priv), c);
  }

 private:
  static inline std::unique_ptr<test::IsolatedAgent> FAgent;
};

TEST_F(SnmpV3AgentTest, GetAndBulkWalkMatchTheToolsForEveryProtocolPair) {
  for (const TUsmCase& c : AllCases()) {
    const std::string user = test::UserNameFor(c.Auth, c.Priv);
    SCOPED_TRACE(user);
    auto client = Client(c);
    ExpectSameAsTool(client->Get(kGetOids), RunTool(Agent(), "snmpget", ToolCredentials(user, c), kGetOids));
    std::vector<std::string> walkArgs = ToolCredentials(user, c);
    walkArgs.push_back("-Cr25");
    ExpectSameAsTool(client->Walk(kSystem), RunTool(Agent(), "snmpbulkwalk", walkArgs, {kSystem}));
  }
}

TEST_F(SnmpV3AgentTest, EveryRequestWorksAtEveryLevel) {
  const std::vector<std::string> roots{kSystem, "1.3.6.1.2.1.2.2.1.2"};
  for (const TUsmCase& c : {TUsmCase{"", ""}, TUsmCase{"SHA-384", ""}, TUsmCase{"SHA", "AES-256-C"}}) {
    SCOPED_TRACE(LevelOf(c));
    auto client = Client(c);
    const std::vector<std::string> tool = ToolCredentials(test::UserNameFor(c.Auth, c.Priv), c);
    ExpectSameAsTool(client->GetNext(kGetOids), RunTool(Agent(), "snmpgetnext", tool, kGetOids));
    std::vector<std::string> bulk = tool;
    bulk.insert(bulk.end(), {"-Cn0", "-Cr4"});
    ExpectSameAsTool(client->GetBulk(roots, 4), RunTool(Agent(), "snmpbulkget", bulk, roots));
    client->SetMaxRepetitions(7);
    std::vector<std::string> walk = tool;
    walk.push_back("-Cr7");
    ExpectSameAsTool(client->Walk(kIfTable), RunTool(Agent(), "snmpbulkwalk", walk, {kIfTable}));
    // An object the agent does not have: the same exception value as in v2c.
    const auto missing = client->Get({"1.3.6.1.2.1.1.99.0"});
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].ValueType, TagNoSuchObject);
  }
}

TEST_F(SnmpV3AgentTest, SetStringOfIfAliasAtAuthPriv) {
  const std::string alias = "Uplink – Kern äöü";
  auto client = V3Client(Agent(), "rwuser", {"SHA-256", "AES"});
  const TSnmpVarBind echoed = client->SetString(kIfAlias1, alias);
  EXPECT_EQ(echoed.Oid, kIfAlias1);
  EXPECT_EQ(echoed.StrValue, alias);
  EXPECT_EQ(client->Get({kIfAlias1}).at(0).StrValue, alias);
  // What the agent stored, byte for byte, through the Net-SNMP tools.
  const test::ProcessResult stored =
      Agent().RunTool({"snmpget", "-v2c", "-c", "public", "-Oqv", "-Ox", Agent().Target(), kIfAlias1});
  ASSERT_EQ(stored.exitCode, 0) << stored.err;
  EXPECT_EQ(tool_output::HexBytes(stored.out), std::vector<std::uint8_t>(alias.begin(), alias.end()));
}

TEST_F(SnmpV3AgentTest, ReportsOfWrongSettingsRaiseTheirTexts) {
  struct TCase {
    const char* What;
    std::string User;
    TUsmCase Protocols;
    std::string AuthPassword;
    std::string Text;
  } cases[] = {
      {"wrong auth password", "sha256-aes", {"SHA-256", "AES"}, "not-the-password",
       "SNMPv3: Authentifizierung fehlgeschlagen - Auth-Passwort oder Auth-Protokoll falsch."},
      {"wrong auth protocol", "sha256-nopriv", {"SHA-512", ""}, test::kAuthPassword,
       "SNMPv3: Authentifizierung fehlgeschlagen - Auth-Passwort oder Auth-Protokoll falsch."},
      {"unknown user", "nobody-here", {"SHA", "AES"}, test::kAuthPassword, "SNMPv3: Unbekannter Benutzername."},
      {"priv for a user without a privacy key", "md5-nopriv", {"MD5", "DES"}, test::kAuthPassword,
       "SNMPv3: Die Sicherheitsstufe wird für diesen Benutzer nicht unterstützt (Auth-/Priv-Einstellung prüfen)."},
      {"auth for a user without keys", "noauth", {"SHA", ""}, test::kAuthPassword,
       "SNMPv3: Die Sicherheitsstufe wird für diesen Benutzer nicht unterstützt (Auth-/Priv-Einstellung prüfen)."},
  };
  for (const TCase& c : cases) {
    auto client = V3Client(Agent(), c.User, c.Protocols);
    client->SetAuthPassword(c.AuthPassword);
    const std::string text = ErrorOf<ESnmpAuthError>([&] { client->Get({kGetOids[0]}); });
    EXPECT_EQ(text, c.Text) << c.What;
    EXPECT_EQ(text.find(c.AuthPassword), std::string::npos) << c.What;
    EXPECT_EQ(text.find(test::kPrivPassword), std::string::npos) << c.What;
    EXPECT_EQ(HexOf(client->EngineId()), Agent().EngineIdHex()) << c.What;  // discovery went through
  }
}

TEST_F(SnmpV3AgentTest, WrongPrivacyPasswordGoesUnanswered) {
  // snmpd cannot tell a wrong privacy key from a garbled message and drops it without a report.
  auto client = Client({"SHA", "AES"});
  client->SetPrivPassword("not-the-privacy-password");
  client->SetTimeout(400);
  client->SetRetries(0);
  EXPECT_EQ(ErrorOf<ESnmpTimeout>([&] { client->Get({kGetOids[0]}); }),
            "Zeitüberschreitung: keine Antwort von " + Agent().Host() + ":" + std::to_string(Agent().Port()) +
                " (Host, SNMP-Version, Benutzer, Protokolle und Passwörter prüfen)");
}

TEST_F(SnmpV3AgentTest, LevelBelowTheUsersAccessIsRefused) {
  // The user exists with both keys, but the agent's access rule asks for privacy.
  auto client = V3Client(Agent(), "sha-aes", {"SHA", ""});
  try {
    client->Get({kGetOids[0]});
    ADD_FAILURE() << "answered below the configured level";
  } catch (const ESnmpTimeout&) {
    ADD_FAILURE() << "time-out instead of the agent's answer";
  } catch (const ESnmpError& e) {
    EXPECT_EQ(e.ErrorStatus(), 16) << e.what();  // authorizationError
    EXPECT_STREQ(e.what(), "SNMP-Fehler: authorizationError (Index 0)");
  }
}

TEST_F(SnmpV3AgentTest, ContextName) {
  // snmpd drops a request for a context it does not serve without a report, so only the served
  // one is tried here; the report is a case for the scripted agent.
  auto client = Client({"SHA-224", "AES-192"});
  client->SetContextName(kContext);
  const auto rows = client->Get({"1.3.6.1.2.1.1.5.0"});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].StrValue, Agent().Get("1.3.6.1.2.1.1.5.0"));
  client->SetContextName("");
  EXPECT_EQ(client->Get({"1.3.6.1.2.1.1.5.0"}).at(0).StrValue, rows[0].StrValue);
}

TEST_F(SnmpV3AgentTest, MissingAuthPasswordAfterDiscovery) {
  auto client = Client({"SHA", ""});
  client->SetAuthPassword("");
  const std::uint64_t packets = Agent().CountInPackets([&] {
    EXPECT_EQ(ErrorOf<ESnmpAuthError>([&] { client->Get({kGetOids[0]}); }), "SNMPv3: Kein Auth-Passwort angegeben.");
  });
  EXPECT_EQ(packets, 1u);  // the discovery only
  EXPECT_EQ(HexOf(client->EngineId()), Agent().EngineIdHex());
}

TEST_F(SnmpV3AgentTest, EstablishedClientSendsOneMessagePerRequest) {
  auto client = Client({"SHA-512", "AES-256"});
  client->Get({kGetOids[0]});
  EXPECT_EQ(Agent().CountInPackets([&] { client->Get({kGetOids[0]}); }), 1u);
}

// Restarts need an agent of their own.
SnmpdOptions OneUser(const TUsmCase& c) {
  SnmpdOptions options;
  options.users = {test::MakeUser(c.Auth, c.Priv)};
  return options;
}

TEST(SnmpV3AgentRestart, NewEngineIdIsDiscoveredAgain) {
  const TUsmCase c{"SHA-256", "AES-256-C"};
  SnmpdFixture agent(OneUser(c));
  auto client = V3Client(agent, test::UserNameFor(c.Auth, c.Priv), c);
  const std::string name = client->Get({"1.3.6.1.2.1.1.5.0"}).at(0).StrValue;
  const std::string before = HexOf(client->EngineId());
  EXPECT_EQ(before, agent.EngineIdHex());
  agent.Restart(false);
  ASSERT_NE(agent.EngineIdHex(), before);
  // unknownEngineIDs report, new keys for the new engine, then the answer.
  EXPECT_EQ(client->Get({"1.3.6.1.2.1.1.5.0"}).at(0).StrValue, name);
  EXPECT_EQ(HexOf(client->EngineId()), agent.EngineIdHex());
}

TEST(SnmpV3AgentRestart, SameEngineIdWithHigherBootsResynchronises) {
  const TUsmCase c{"MD5", "DES"};
  SnmpdFixture agent(OneUser(c));
  auto client = V3Client(agent, test::UserNameFor(c.Auth, c.Priv), c);
  const std::string name = client->Get({"1.3.6.1.2.1.1.5.0"}).at(0).StrValue;
  const std::string engine = HexOf(client->EngineId());
  const std::uint64_t boots = agent.EngineBoots();
  agent.Restart(true);
  ASSERT_EQ(agent.EngineIdHex(), engine);
  ASSERT_EQ(agent.EngineBoots(), boots + 1);
  // The old boots draw an authenticated notInTimeWindow report; its values make the retry pass.
  const std::uint64_t packets =
      agent.CountInPackets([&] { EXPECT_EQ(client->Get({"1.3.6.1.2.1.1.5.0"}).at(0).StrValue, name); });
  EXPECT_EQ(packets, 2u);
  EXPECT_EQ(agent.CountInPackets([&] { client->Get({"1.3.6.1.2.1.1.5.0"}); }), 1u);
}

TEST(SnmpV3AgentRestart, SameEngineIdWithLowerBootsResynchronises) {
  const TUsmCase c{"SHA-256", "AES"};
  SnmpdOptions options = OneUser(c);
  options.engineIdHex = "80001F880476656C6F72696E2D7265736574";  // fixed, so a lost state keeps it
  SnmpdFixture agent(options);
  agent.RestartAtBoots(40);
  auto client = V3Client(agent, test::UserNameFor(c.Auth, c.Priv), c);
  const std::string name = client->Get({"1.3.6.1.2.1.1.5.0"}).at(0).StrValue;
  const std::string engine = HexOf(client->EngineId());
  ASSERT_EQ(engine, options.engineIdHex);
  ASSERT_EQ(agent.EngineBoots(), 40u);

  // Restored from an old state, then the state lost altogether (the fixed engine ID stays).
  const std::pair<std::uint64_t, std::function<void()>> resets[] = {{7, [&] { agent.RestartAtBoots(7); }},
                                                                     {1, [&] { agent.Restart(false); }}};
  for (const auto& [boots, reset] : resets) {
    reset();
    ASSERT_EQ(agent.EngineIdHex(), engine);
    ASSERT_EQ(agent.EngineBoots(), boots);
    // The old boots draw an authenticated notInTimeWindow report with the lower ones; the retry passes.
    const std::uint64_t packets =
        agent.CountInPackets([&] { EXPECT_EQ(client->Get({"1.3.6.1.2.1.1.5.0"}).at(0).StrValue, name); });
    EXPECT_EQ(packets, 2u) << boots;
    EXPECT_EQ(agent.CountInPackets([&] { client->Get({"1.3.6.1.2.1.1.5.0"}); }), 1u) << boots;
  }
}

}  // namespace
}  // namespace velorin::snmp

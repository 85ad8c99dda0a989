// snmp_probe's version-3 options, parsed and run against a real Net-SNMP agent.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "probe_args.h"
#include "snmpd_fixture.h"

namespace velorin::probe {
namespace {

using Args = std::vector<std::string>;

// Without -l the level follows -a and -x. authNoPriv drops the parsed privacy protocol, and
// noAuthNoPriv (here attached to -l) drops both.
TEST(ProbeV3Args, SecurityLevelSettlesTheProtocols) {
  const Args protocols{"-a", "SHA-512", "-A", "a", "-x", "AES-192-C", "-X", "p", "get", "sw1", "1.3"};
  struct TCase {
    Args Level;
    snmp::TSnmpAuthProtocol Auth;
    snmp::TSnmpPrivProtocol Priv;
  } cases[] = {
      {{}, snmp::authSHA512, snmp::privAES192C},
      {{"-l", "authPriv"}, snmp::authSHA512, snmp::privAES192C},
      {{"-l", "authNoPriv"}, snmp::authSHA512, snmp::privNone},
      {{"-lnoAuthNoPriv"}, snmp::authNone, snmp::privNone},
  };
  for (const TCase& c : cases) {
    Args args{"-v3", "-u", "ops"};
    args.insert(args.end(), c.Level.begin(), c.Level.end());
    args.insert(args.end(), protocols.begin(), protocols.end());
    const TProbeArgs a = ParseProbeArgs(args);
    EXPECT_EQ(a.AuthProtocol, c.Auth) << ::testing::PrintToString(c.Level);
    EXPECT_EQ(a.PrivProtocol, c.Priv) << ::testing::PrintToString(c.Level);
  }
  // Each name maps to exactly one enum value; no -l is given, so these single protocols are kept
  // as parsed.
  const std::pair<const char*, snmp::TSnmpAuthProtocol> auths[] = {
      {"MD5", snmp::authMD5},         {"SHA", snmp::authSHA1},         {"SHA-224", snmp::authSHA224},
      {"SHA-256", snmp::authSHA256}, {"SHA-384", snmp::authSHA384}, {"SHA-512", snmp::authSHA512}};
  for (const auto& [name, value] : auths) EXPECT_EQ(ParseProbeArgs({"-a", name, "get", "h", "1.3"}).AuthProtocol, value);
  const std::pair<const char*, snmp::TSnmpPrivProtocol> privs[] = {
      {"DES", snmp::privDES},         {"AES", snmp::privAES128},          {"AES-192", snmp::privAES192},
      {"AES-256", snmp::privAES256}, {"AES-192-C", snmp::privAES192C}, {"AES-256-C", snmp::privAES256C}};
  for (const auto& [name, value] : privs) EXPECT_EQ(ParseProbeArgs({"-x", name, "get", "h", "1.3"}).PrivProtocol, value);
}

// Refused cases: authNoPriv without -a, authPriv without -x, "authpriv" in the wrong case, "get"
// taken as the value of -l, and "AES-128", which is not a privacy name.
TEST(ProbeV3Args, LevelsWithoutTheirProtocolsAreRefused) {
  const Args cases[] = {
      {"-l", "authNoPriv", "get", "sw1", "1.3"},
      {"-l", "authPriv", "-a", "SHA", "get", "sw1", "1.3"},
      {"-l", "authpriv", "-a", "SHA", "-x", "AES", "get", "sw1", "1.3"},
      {"-l", "get", "sw1", "1.3"},
      {"-x", "AES-128", "get", "sw1", "1.3"},
  };
  for (const Args& args : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunProbe(args, out, err), 2) << ::testing::PrintToString(args);
    EXPECT_NE(err.str().find("usage:"), std::string::npos);
  }
}

// The agent holds a single SHA-256/AES-256-C user, and with the right passwords the printed value
// matches what the fixture reads itself.
TEST(ProbeV3Run, GetsAtAuthPrivAndReportsTheAgentsRefusal) {
  test::SnmpdOptions options;
  options.users = {test::MakeUser("SHA-256", "AES-256-C")};
  test::SnmpdFixture agent(options);
  const std::string target = "127.0.0.1:" + std::to_string(agent.Port());
  const Args credentials{"-v3", "-u", test::UserNameFor("SHA-256", "AES-256-C"), "-l", "authPriv", "-a", "SHA-256",
                         "-x", "AES-256-C", "-X", test::kPrivPassword};

  // -A comes after the shared credentials, so the two runs differ only in the authentication
  // password.
  Args get = credentials;
  get.insert(get.end(), {"-A", test::kAuthPassword, "get", target, "1.3.6.1.2.1.1.5.0"});
  std::ostringstream out, err;
  EXPECT_EQ(RunProbe(get, out, err), 0) << err.str();
  EXPECT_EQ(out.str(), "1.3.6.1.2.1.1.5.0 = 0x04: " + agent.Get("1.3.6.1.2.1.1.5.0") + "\n");

  Args wrong = credentials;
  wrong.insert(wrong.end(), {"-A", "wrong-password", "get", target, "1.3.6.1.2.1.1.5.0"});
  std::ostringstream none, failure;
  // With the wrong authentication password the agent's refusal reaches RunProbe as a failure,
  // giving exit 1 and the client's authentication message on err.
  EXPECT_EQ(RunProbe(wrong, none, failure), 1);
  EXPECT_EQ(failure.str(),
            "snmp_probe: SNMPv3: Authentifizierung fehlgeschlagen - Auth-Passwort oder Auth-Protokoll falsch.\n");
  EXPECT_TRUE(none.str().empty());
}

}  // namespace
}  // namespace velorin::probe

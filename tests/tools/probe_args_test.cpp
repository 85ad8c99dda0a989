// The snmp_probe command line and the program run against the fake agent.
#include "probe_args.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fake_agent.h"

namespace velorin::probe {
namespace {

using Args = std::vector<std::string>;

// Net-SNMP style: a value may be attached ("-cprivate", "-r0", "-v1") or given as the next
// argument ("-t 500", "-Cr 7"), and the words without '-' are the command, the target and the
// OIDs.
TEST(ProbeArgs, NetSnmpStyleOptionsDetachedOrAttached) {
  const TProbeArgs a = ParseProbeArgs({"-v", "1", "-cprivate", "-t", "500", "-r0", "-Cr", "7", "get",
                                       "10.0.0.1:1161", "1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.1.0"});
  EXPECT_EQ(a.Command, cmdGet);
  EXPECT_EQ(a.Version, snmp::snmpV1);
  EXPECT_EQ(a.Community, "private");
  EXPECT_EQ(a.TimeoutMs, 500);
  EXPECT_EQ(a.Retries, 0);
  EXPECT_EQ(a.MaxRepetitions, 7);
  EXPECT_EQ(a.Host, "10.0.0.1");
  EXPECT_EQ(a.Port, 1161);
  EXPECT_EQ(a.Oids, (Args{"1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.1.0"}));

  // Options may follow the command word, because positionals are collected in any order; a target
  // without a port keeps 161.
  const TProbeArgs v3 = ParseProbeArgs({"walk", "-v3", "-u", "ops", "-a", "SHA-256", "-A", "apass", "-x",
                                        "AES-256-C", "-X", "ppass", "-n", "ctx", "-Cr25", "sw1", "1.3.6.1.2.1.2.2"});
  EXPECT_EQ(v3.Command, cmdWalk);
  EXPECT_EQ(v3.Version, snmp::snmpV3);
  EXPECT_EQ(v3.AuthProtocol, snmp::authSHA256);
  EXPECT_EQ(v3.PrivProtocol, snmp::privAES256C);
  EXPECT_EQ(v3.UserName, "ops");
  EXPECT_EQ(v3.ContextName, "ctx");
  EXPECT_EQ(v3.Host, "sw1");
  EXPECT_EQ(v3.Port, 161);
  // "--help" returns default arguments at once, so the missing target after "get" is never
  // checked.
  EXPECT_EQ(ParseProbeArgs({"get", "--help"}).Command, cmdHelp);
}

struct TargetCase {
  const char* target;
  const char* host;
  std::uint16_t port;
};

// The port stays at the preset 161 when the target names none, and an unbracketed target with two
// colons is taken whole as an IPv6 host.
TEST(ProbeArgs, HostAndPortForms) {
  const TargetCase cases[] = {
      {"sw1", "sw1", 161},          {"sw1:1161", "sw1", 1161},      {"[::1]:1161", "::1", 1161},
      {"[::1]", "::1", 161},        {"fe80::1", "fe80::1", 161},    {"192.0.2.1:65535", "192.0.2.1", 65535},
  };
  for (const auto& c : cases) {
    std::string host;
    std::uint16_t port = 161;
    SplitHostPort(c.target, host, port);
    EXPECT_EQ(host, c.host) << c.target;
    EXPECT_EQ(port, c.port) << c.target;
  }
}

// Each case fails in parsing. Examples: "2" is not a version, "-5" is below 0, "x" is no number,
// "-Cr 0" is below 1, "SHA1" and "-q" are unknown, and the trailing "-c" lacks a value. Also
// "sw1:" has an empty port, 70000 is over 65535, "[::1" lacks ']', "[::1]x" has junk after it,
// ":161" lacks a host, and walk gets two OIDs. In every case RunProbe returns 2, writes the usage
// to err and leaves out empty.
TEST(ProbeArgs, UnusableCommandLinesAreRefused) {
  const Args cases[] = {
      {},
      {"get"},
      {"get", "sw1"},
      {"fetch", "sw1", "1.3"},
      {"walk", "sw1", "1.3", "1.4"},
      {"-v", "2", "get", "sw1", "1.3"},
      {"-t", "-5", "get", "sw1", "1.3"},
      {"-r", "x", "get", "sw1", "1.3"},
      {"-Cr", "0", "get", "sw1", "1.3"},
      {"-a", "SHA1", "get", "sw1", "1.3"},
      {"-q", "get", "sw1", "1.3"},
      {"get", "sw1", "1.3", "-c"},
      {"get", "sw1:", "1.3"},
      {"get", "sw1:70000", "1.3"},
      {"get", "[::1", "1.3"},
      {"get", "[::1]x", "1.3"},
      {"get", ":161", "1.3"},
  };
  for (const auto& args : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunProbe(args, out, err), 2) << ::testing::PrintToString(args);
    EXPECT_NE(err.str().find("usage:"), std::string::npos);
    EXPECT_TRUE(out.str().empty());
  }
}

// Help is the one case where the usage goes to out, with exit 0.
TEST(ProbeArgs, HelpGoesToStandardOutput) {
  std::ostringstream out, err;
  EXPECT_EQ(RunProbe({"--help"}, out, err), 0);
  EXPECT_NE(out.str().find("snmp_probe [options] walk HOST[:PORT] OID"), std::string::npos);
  EXPECT_TRUE(err.str().empty());
}

// get prints one "OID = 0xTAG: value" line per binding, in request order; the OID absent from the
// MIB comes back tagged 0x80 with the text noSuchObject.
TEST(ProbeRun, PrintsOneLinePerBindingAndFailsWithTheErrorText) {
  test::TFakeMib mib;
  mib.Add(test::OctetString("1.3.6.1.2.1.1.5.0", "sw1"));
  mib.Add(test::Integer("1.3.6.1.2.1.2.2.1.1.1", 1));
  mib.Add(test::Integer("1.3.6.1.2.1.2.2.1.1.2", 2));
  test::TFakeAgent agent([&mib](const test::TFakeRequest& r) { return mib.Answer(r); });
  const std::string target = "127.0.0.1:" + std::to_string(agent.Port());

  std::ostringstream out, err;
  EXPECT_EQ(RunProbe({"get", target, "1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.6.0"}, out, err), 0) << err.str();
  EXPECT_EQ(out.str(), "1.3.6.1.2.1.1.5.0 = 0x04: sw1\n1.3.6.1.2.1.1.6.0 = 0x80: noSuchObject\n");

  std::ostringstream walkOut, walkErr;
  // The walk prints only the two entries under the requested subtree, even under version 1.
  EXPECT_EQ(RunProbe({"-v1", "walk", target, "1.3.6.1.2.1.2.2.1.1"}, walkOut, walkErr), 0) << walkErr.str();
  EXPECT_EQ(walkOut.str(), "1.3.6.1.2.1.2.2.1.1.1 = 0x02: 1\n1.3.6.1.2.1.2.2.1.1.2 = 0x02: 2\n");

  // The agent built with a null handler never answers. With -t 50 and -r 0 the single attempt
  // times out, RunProbe returns 1, and SplitHostPort strips the brackets around the IPv4 address
  // shown in the message.
  test::TFakeAgent silent(nullptr);
  std::ostringstream none, failure;
  EXPECT_EQ(RunProbe({"-t", "50", "-r", "0", "get", "[127.0.0.1]:" + std::to_string(silent.Port()), "1.3.6.1"},
                     none, failure),
            1);
  EXPECT_EQ(failure.str(), "snmp_probe: Zeitüberschreitung: keine Antwort von 127.0.0.1:" +
                               std::to_string(silent.Port()) + " (Host, Community und SNMP-Version prüfen)\n");
  EXPECT_TRUE(none.str().empty());
}

}  // namespace
}  // namespace velorin::probe

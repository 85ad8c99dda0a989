// Discovery against a real Net-SNMP agent on the loopback address: every version, views that hide
// parts of the MIB, a system group answered with an error status, and an agent that stops answering.
// The agent serves this machine's interfaces, which other tests may add to meanwhile, so these tests
// check lo and invariants; the exact interface list is checked in a namespace (discovery_netns_test).

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "monitor/discovery.h"
#include "monitor/mib_oids.h"
#include "snmpd_fixture.h"

namespace velorin::monitor {
namespace {

using test::SnmpdCommunity;
using test::SnmpdFixture;
using test::SnmpdOptions;

// Read straight from the agent by the fixture, for comparison with the SpeedBps of the port at
// ifIndex 1, which the tests expect to be lo.
constexpr const char* kLoSpeed = "1.3.6.1.2.1.2.2.1.5.1";

// One retry absorbs a single lost datagram to the real agent, and the long timeout covers a loaded
// machine.
TSnmpSettings SettingsFor(const SnmpdFixture& agent, snmp::TSnmpVersion version, const std::string& community) {
  TSnmpSettings s;
  s.Host = agent.Host();
  s.Port = agent.Port();
  s.Community = community;
  s.Version = version;
  s.TimeoutMs = 10000;
  s.Retries = 1;
  return s;
}

// Returns null instead of throwing, so callers can ASSERT_NE and stop cleanly. The pointer is
// valid only while ports lives.
const TPortInfo* FindByIndex(const TPortList& ports, std::int32_t ifIndex) {
  for (const auto& p : ports)
    if (p->IfIndex == ifIndex) return p.get();
  return nullptr;
}

// These invariants hold whatever interfaces the machine has: strictly rising IfIndex, which also
// rules out duplicates, and a non-empty Descr on each port. The ASSERT returns only from this
// helper, so the caller goes on.
void ExpectSortedAndNamed(const TPortList& ports) {
  ASSERT_FALSE(ports.empty());
  for (std::size_t i = 1; i < ports.size(); ++i) EXPECT_LT(ports[i - 1]->IfIndex, ports[i]->IfIndex);
  for (const auto& p : ports) EXPECT_FALSE(p->Descr.empty()) << p->IfIndex;
}

// The full-view "public" community stays beside the restricted one, so one agent serves both the
// reference read and the restricted read.
SnmpdOptions WithCommunity(SnmpdCommunity community) {
  SnmpdOptions options;
  options.communities = {{"public"}, std::move(community)};
  return options;
}

// Device fields are compared with what the fixture reads from the same agent.
TEST(DiscoverySnmpd, Version1And2cReadTheLoopbackInterface) {
  SnmpdFixture agent;
  for (snmp::TSnmpVersion version : {snmp::snmpV1, snmp::snmpV2c}) {
    SCOPED_TRACE(version == snmp::snmpV1 ? "v1" : "v2c");
    TDeviceInfo device;
    const TPortList ports = DiscoverInterfaces(SettingsFor(agent, version, "public"), device);
    ExpectSortedAndNamed(ports);
    EXPECT_EQ(device.SysName, agent.Get(kSysName));
    EXPECT_EQ(device.SysDescr, agent.Get(kSysDescr));
    EXPECT_GT(device.UptimeTicks, 0u);
    const TPortInfo* lo = FindByIndex(ports, 1);
    ASSERT_NE(lo, nullptr);
    EXPECT_EQ(lo->Descr, "lo");
    EXPECT_EQ(lo->Name, "lo");
    EXPECT_EQ(lo->SpeedBps, agent.GetCounter(kLoSpeed));
    EXPECT_EQ(lo->AdminStatus, 1);
    EXPECT_EQ(lo->OperStatus, 1);
    // The ternary avoids front() on an empty list, so a missing address fails as a text mismatch.
    EXPECT_EQ(lo->IpAddresses.empty() ? "" : lo->IpAddresses.front(), "127.0.0.1/8");
    // Version 1 never asks for the 64-bit counters; Net-SNMP has them for every interface.
    for (const auto& p : ports) EXPECT_EQ(p->Use64, version != snmp::snmpV1) << p->IfIndex;
  }
}

// With ifXTable hidden, Name and Alias stay empty and Use64 stays false under both versions.
// DisplayName falls back to Descr, and the speed still comes from ifSpeed.
TEST(DiscoverySnmpd, AnAgentWithoutIfXTable) {
  SnmpdFixture agent(WithCommunity({"noifx", false, {test::kIfXTableOid}}));
  for (snmp::TSnmpVersion version : {snmp::snmpV1, snmp::snmpV2c}) {
    TDeviceInfo device;
    const TPortList ports = DiscoverInterfaces(SettingsFor(agent, version, "noifx"), device);
    ExpectSortedAndNamed(ports);
    for (const auto& p : ports) {
      EXPECT_EQ(p->Name, "") << p->IfIndex;
      EXPECT_EQ(p->Alias, "") << p->IfIndex;
      EXPECT_FALSE(p->Use64) << p->IfIndex;
      EXPECT_EQ(p->DisplayName(), p->Descr);
    }
    ASSERT_NE(FindByIndex(ports, 1), nullptr);
    EXPECT_EQ(FindByIndex(ports, 1)->SpeedBps, agent.GetCounter(kLoSpeed));
  }
}

// A hidden ifTable must give the no-interfaces ESnmpError under both versions, never a time-out.
TEST(DiscoverySnmpd, AHiddenIfTableRaisesNoInterfaces) {
  SnmpdFixture agent(WithCommunity({"noif", false, {test::kIfTableOid}}));
  for (snmp::TSnmpVersion version : {snmp::snmpV1, snmp::snmpV2c}) {
    TDeviceInfo device;
    try {
      DiscoverInterfaces(SettingsFor(agent, version, "noif"), device);
      ADD_FAILURE() << "no exception";
    } catch (const snmp::ESnmpTimeout& e) {
      ADD_FAILURE() << e.what();
    } catch (const snmp::ESnmpError& e) {
      EXPECT_STREQ(e.what(), "Das Gerät liefert keine Interfaces (ifTable leer oder nicht freigegeben).");
    }
  }
}

// The full-view read is the reference for the comparison at the end.
TEST(DiscoverySnmpd, WithoutIpAddrTableTheAddressesComeFromIpAddressTable) {
  SnmpdFixture agent(WithCommunity({"noipv4", false, {test::kIpAddrTableOid}}));
  TDeviceInfo fullDevice;
  TDeviceInfo device;
  const TPortList full = DiscoverInterfaces(SettingsFor(agent, snmp::snmpV2c, "public"), fullDevice);
  const TPortList ports = DiscoverInterfaces(SettingsFor(agent, snmp::snmpV2c, "noipv4"), device);
  const TPortInfo* lo = FindByIndex(ports, 1);
  ASSERT_NE(lo, nullptr);
  ASSERT_FALSE(lo->IpAddresses.empty());
  EXPECT_EQ(lo->IpAddresses.front(), "127.0.0.1/8");  // prefix length from ipAddressPrefix
  // The same texts either way, as long as the addresses did not change in between.
  EXPECT_EQ(FindByIndex(full, 1)->IpAddresses, lo->IpAddresses);
}

TEST(DiscoverySnmpd, ASystemGroupErrorStatusLeavesTheDeviceEmpty) {
  // Version 1 answers a GET with one object outside the view by noSuchName for the whole request.
  SnmpdFixture agent(WithCommunity({"nosysname", false, {"1.3.6.1.2.1.1.5"}}));
  TDeviceInfo device;
  // The same device object is reused for the v2c read below, so that read must refill it.
  const TPortList ports = DiscoverInterfaces(SettingsFor(agent, snmp::snmpV1, "nosysname"), device);
  ExpectSortedAndNamed(ports);
  EXPECT_EQ(device.SysName, "");
  EXPECT_EQ(device.SysDescr, "");
  EXPECT_EQ(device.UptimeTicks, 0u);
  // Version 2c marks only the missing object.
  const TPortList ports2 = DiscoverInterfaces(SettingsFor(agent, snmp::snmpV2c, "nosysname"), device);
  // SysName stays empty under v2c while the other two fields are set.
  EXPECT_EQ(device.SysName, "");
  EXPECT_EQ(device.SysDescr, agent.Get(kSysDescr));
  EXPECT_GT(device.UptimeTicks, 0u);
}

// EXPECT_THROW rather than an ASSERT lets Resume run even when the check fails.
TEST(DiscoverySnmpd, AnAgentThatStopsAnsweringEndsDiscoveryWithATimeOut) {
  SnmpdFixture agent;
  TSnmpSettings settings = SettingsFor(agent, snmp::snmpV2c, "public");
  settings.TimeoutMs = 300;
  settings.Retries = 0;
  agent.Pause();
  TDeviceInfo device;
  EXPECT_THROW(DiscoverInterfaces(settings, device), snmp::ESnmpTimeout);
  agent.Resume();
}

// The agent drops a request with an unknown community without replying, so the client sees only
// silence.
TEST(DiscoverySnmpd, AWrongCommunityIsATimeOut) {
  SnmpdFixture agent;
  TSnmpSettings settings = SettingsFor(agent, snmp::snmpV2c, "wrong");
  settings.TimeoutMs = 300;
  settings.Retries = 0;
  TDeviceInfo device;
  EXPECT_THROW(DiscoverInterfaces(settings, device), snmp::ESnmpTimeout);
}

// --- version 3

constexpr const char* kNotYet = "noch nicht unterstützt";

// Uses SHA-256 authentication and AES-128 privacy for the user that WithV3User creates. The
// community is empty because version 3 sends a user name instead.
TSnmpSettings V3Settings(const SnmpdFixture& agent, const std::string& authPassword) {
  TSnmpSettings s = SettingsFor(agent, snmp::snmpV3, "");
  s.UserName = test::UserNameFor("SHA-256", "AES");
  s.AuthProtocol = snmp::authSHA256;
  s.AuthPassword = authPassword;
  s.PrivProtocol = snmp::privAES128;
  s.PrivPassword = test::kPrivPassword;
  s.TimeoutMs = 10000;  // the agent answers, also to a wrong password (with a report)
  s.Retries = 0;
  return s;
}

SnmpdOptions WithV3User() {
  SnmpdOptions options;
  options.users = {test::MakeUser("SHA-256", "AES")};
  return options;
}

// An ESnmpError containing kNotYet skips the test; any other error is rethrown and fails it. As
// with v2c, lo must come back with Use64 set.
TEST(DiscoverySnmpd, Version3AuthPriv) {
  SnmpdFixture agent(WithV3User());
  TDeviceInfo device;
  TPortList ports;
  try {
    ports = DiscoverInterfaces(V3Settings(agent, test::kAuthPassword), device);
  } catch (const snmp::ESnmpError& e) {
    if (std::string(e.what()).find(kNotYet) != std::string::npos) {
      GTEST_SKIP() << "client has no SNMPv3 yet: " << e.what();
    }
    throw;
  }
  ExpectSortedAndNamed(ports);
  EXPECT_EQ(device.SysName, agent.Get(kSysName));
  const TPortInfo* lo = FindByIndex(ports, 1);
  ASSERT_NE(lo, nullptr);
  EXPECT_EQ(lo->Name, "lo");
  EXPECT_TRUE(lo->Use64);
}

// A wrong authentication password must end discovery with ESnmpAuthError. Any other ESnmpError
// fails the test unless it is the not-yet-supported message.
TEST(DiscoverySnmpd, Version3WrongPasswordEndsDiscoveryWithAnAuthenticationError) {
  SnmpdFixture agent(WithV3User());
  TDeviceInfo device;
  try {
    DiscoverInterfaces(V3Settings(agent, "not-the-password"), device);
    ADD_FAILURE() << "no exception";
  } catch (const snmp::ESnmpAuthError&) {
  } catch (const snmp::ESnmpError& e) {
    if (std::string(e.what()).find(kNotYet) != std::string::npos) {
      GTEST_SKIP() << "client has no SNMPv3 yet: " << e.what();
    }
    ADD_FAILURE() << "not an authentication error: " << e.what();
  }
}

}  // namespace
}  // namespace velorin::monitor

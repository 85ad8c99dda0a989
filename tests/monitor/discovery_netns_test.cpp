// Discovery of a device whose interfaces the test controls: a network namespace with veth pairs and
// its own Net-SNMP agent. Addresses with their prefixes, and a device with hundreds of interfaces.

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "monitor/discovery.h"
#include "netns_fixture.h"
#include "snmpd_fixture.h"

namespace velorin::monitor {
namespace {

using test::NetnsFixture;
using test::NetnsOptions;
using test::SnmpdFixture;
using test::SnmpdOptions;

TSnmpSettings SettingsFor(const SnmpdFixture& agent, const std::string& community) {
  TSnmpSettings s;
  s.Host = agent.Host();
  s.Port = agent.Port();
  s.Community = community;
  s.Version = snmp::snmpV2c;
  s.TimeoutMs = 10000;
  s.Retries = 1;
  return s;
}

// ifIndex -> link name as the namespace's kernel lists them ("2: vb0@va0: <...>" -> 2, "vb0").
std::map<std::int32_t, std::string> KernelLinks(const NetnsFixture& ns) {
  const test::ProcessResult result = ns.Exec({"ip", "-o", "link", "show"});
  if (result.exitCode != 0) throw std::runtime_error("ip link failed: " + result.err);
  std::map<std::int32_t, std::string> links;
  std::istringstream lines(result.out);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t colon = line.find(": ");
    const std::size_t end = line.find_first_of("@:", colon + 2);
    links[std::stoi(line.substr(0, colon))] = line.substr(colon + 2, end - colon - 2);
  }
  return links;
}

// The C library's text of an IPv6 address (compressed as RFC 5952 says), independent of ours.
std::string CanonicalIPv6(const std::string& text) {
  in6_addr address{};
  char out[INET6_ADDRSTRLEN];
  if (inet_pton(AF_INET6, text.c_str(), &address) != 1 || !inet_ntop(AF_INET6, &address, out, sizeof out))
    throw std::runtime_error("not an IPv6 address: " + text);
  return out;
}

std::map<std::string, std::vector<std::string>> AddressesByName(const TPortList& ports) {
  std::map<std::string, std::vector<std::string>> out;
  for (const auto& p : ports) out[p->DisplayName()] = p->IpAddresses;
  return out;
}

TEST(DiscoveryNetns, AddressesWithPrefixesFromBothTables) {
  NetnsFixture ns(NetnsOptions{3, true, true});
  if (!ns.Available()) GTEST_SKIP() << "no network namespace: " << ns.UnavailableReason();
  SnmpdOptions options;
  options.communities = {{"public"}, {"noipv4", false, {test::kIpAddrTableOid}}};
  SnmpdFixture& agent = ns.StartSnmpd(options);

  std::map<std::string, std::vector<std::string>> expected;
  expected["lo"] = {"127.0.0.1/8", "::1/128"};
  for (int i = 0; i < 3; ++i) {
    for (bool peer : {false, true}) {
      expected[NetnsFixture::VethName(i, peer)] = {NetnsFixture::PairAddress4(i, peer) + "/30",
                                                   CanonicalIPv6(NetnsFixture::PairAddress6(i, peer)) + "/64"};
    }
  }
  expected["uplink"] = {ns.UplinkHost() + "/30", CanonicalIPv6(ns.UplinkHost6()) + "/64"};

  // With ipAddrTable hidden the IPv4 rows of ipAddressTable stand in, with the same prefixes.
  for (const char* community : {"public", "noipv4"}) {
    TDeviceInfo device;
    const TPortList ports = DiscoverInterfaces(SettingsFor(agent, community), device);
    EXPECT_EQ(AddressesByName(ports), expected) << community;
  }
}

TEST(DiscoveryNetns, ADeviceWithSixHundredInterfaces) {
  constexpr int kPairs = 300;
  NetnsFixture ns(NetnsOptions{kPairs, false, false});
  if (!ns.Available()) GTEST_SKIP() << "no network namespace: " << ns.UnavailableReason();
  SnmpdFixture& agent = ns.StartSnmpd();
  const std::map<std::int32_t, std::string> links = KernelLinks(ns);
  ASSERT_EQ(links.size(), 2u * kPairs + 2);  // lo, the pairs, uplink

  TDeviceInfo device;
  TSnmpSettings settings = SettingsFor(agent, "public");
  settings.MaxRepetitions = 50;
  const TPortList ports = DiscoverInterfaces(settings, device);

  ASSERT_EQ(ports.size(), links.size());
  auto link = links.begin();
  for (const auto& p : ports) {
    EXPECT_EQ(p->IfIndex, link->first);
    EXPECT_EQ(p->Name, link->second) << p->IfIndex;
    EXPECT_EQ(p->Descr, link->second) << p->IfIndex;
    EXPECT_EQ(p->OperStatus, 1) << link->second;
    EXPECT_TRUE(p->Use64) << link->second;
    ++link;
  }
}

}  // namespace
}  // namespace velorin::monitor

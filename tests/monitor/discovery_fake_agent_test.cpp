// Discovery against a scripted agent, for replies a Net-SNMP agent on this machine never gives:
// large speeds, Counter32 where Counter64 belongs, address-table rows of every kind, indexes out
// of range, and failures in the middle of the sequence.

#include "monitor/discovery.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fake_agent.h"
#include "monitor/mib_oids.h"
#include "snmp/ber.h"
#include "snmp/oid.h"
#include "snmp/pdu.h"
#include "snmp/udp_transport.h"

namespace velorin::monitor {
namespace {

using snmp::TBytes;
using test::Integer;
using test::OctetString;
using test::Reply;
using test::TFakeAgent;
using test::TFakeBinding;
using test::TFakeMib;
using test::TFakeRequest;
using test::TFakeSend;
using test::Typed;

// Builds an instance OID by appending the row index to a column OID; the string overload takes
// multi-arc indexes such as an IPv4 address or "1.5".
std::string At(const char* column, const std::string& index) { return std::string(column) + "." + index; }
std::string At(const char* column, std::int64_t index) { return At(column, std::to_string(index)); }

// Produces BER integer content for an unsigned value: the minimal big-endian bytes, and at least
// one byte even for 0. For example, 255 first gives {0xFF}, then gains a leading 0x00.
TBytes Unsigned(std::uint64_t value) {
  TBytes content;
  do {
    content.insert(content.begin(), static_cast<std::uint8_t>(value & 0xFF));
    value >>= 8;
  } while (value != 0);
  // BER integers are two's complement, so a set top bit would read as negative; the extra 0x00
  // keeps it positive, which is why 2^64-1 takes nine bytes.
  if (content.front() & 0x80) content.insert(content.begin(), 0x00);
  return content;
}

TFakeBinding Gauge(const std::string& oid, std::uint64_t v) { return Typed(oid, snmp::TagGauge32, Unsigned(v)); }
TFakeBinding Counter64(const std::string& oid, std::uint64_t v) { return Typed(oid, snmp::TagCounter64, Unsigned(v)); }
TFakeBinding IpAddress(const std::string& oid, TBytes address) { return Typed(oid, snmp::TagIpAddress, address); }
// Typed supplies its own tag and length, so only the content after EncodeOid's tag and length
// bytes is kept.
TFakeBinding OidValue(const std::string& oid, const std::string& target) {
  const TBytes tlv = snmp::EncodeOid(target);  // short OIDs only: a two-byte header
  return Typed(oid, snmp::TagOid, TBytes(tlv.begin() + 2, tlv.end()));
}

// An IPv4 row index of ipAddressTable: 1.4.a.b.c.d
std::string V4Index(const std::string& address) { return "1.4." + address; }

// With Retries 0, a deliberately silent column ends its read after one TimeoutMs instead of
// several.
TSnmpSettings SettingsFor(const TFakeAgent& agent, snmp::TSnmpVersion version = snmp::snmpV2c) {
  TSnmpSettings s;
  s.Host = "127.0.0.1";
  s.Port = agent.Port();
  s.Community = "public";
  s.Version = version;
  s.TimeoutMs = 10000;  // the agent answers; a busy machine may stall its thread for a while
  s.Retries = 0;
  return s;
}

// Three interfaces, 1, 2 and 5, with descriptions only.
TFakeMib ThreePorts() {
  TFakeMib mib;
  mib.Add(OctetString(kSysDescr, "fake switch"));
  mib.Add(OctetString(kSysName, "sw1"));
  // sysUpTime is sent as TimeTicks, and the tests expect it back in UptimeTicks as 123456.
  mib.Add(Typed(kSysUpTime, snmp::TagTimeTicks, Unsigned(123456)));
  // Only ifDescr rows are added, so the interface list is 1, 2 and 5 and every other column starts
  // empty. Tests then add rows for these indexes or for indexes never listed.
  for (int i : {1, 2, 5}) mib.Add(OctetString(At(kIfDescr, i), "port" + std::to_string(i)));
  return mib;
}

// Holds one discovery result. Port searches by IfIndex and returns the first match; it throws
// rather than returning null, so a missing port fails the calling test with its number.
struct Discovered {
  TDeviceInfo device;
  TPortList ports;
  const TPortInfo& Port(std::int32_t ifIndex) const {
    for (const auto& p : ports)
      if (p->IfIndex == ifIndex) return *p;
    throw std::runtime_error("no port " + std::to_string(ifIndex));
  }
};

// The agent lives only for this call and captures mib by reference, so mib must outlive it. Each
// call therefore starts with a fresh agent and a fresh request log.
Discovered Discover(const TFakeMib& mib, snmp::TSnmpVersion version = snmp::snmpV2c) {
  TFakeAgent agent([&mib](const TFakeRequest& r) { return mib.Answer(r); });
  Discovered d;
  d.ports = DiscoverInterfaces(SettingsFor(agent, version), d.device);
  return d;
}

// Keeps the order discovery returned, so one comparison checks both content and sorting.
std::vector<std::int32_t> Indexes(const TPortList& ports) {
  std::vector<std::int32_t> out;
  for (const auto& p : ports) out.push_back(p->IfIndex);
  return out;
}

// Each column must land on its own port. Status 7 is passed through as given, DisplayName picks
// Name over Alias when both are set, and a port without an ifName row keeps an empty Name.
TEST(DiscoveryFakeAgent, ReadsDeviceAndEveryColumn) {
  TFakeMib mib = ThreePorts();
  mib.Add(Gauge(At(kIfSpeed, 1), 100000000));
  mib.Add(Integer(At(kIfAdminStatus, 2), 2));
  mib.Add(Integer(At(kIfOperStatus, 2), 7));
  mib.Add(OctetString(At(kIfName, 5), "ge-0/0/5"));
  mib.Add(OctetString(At(kIfAlias, 5), "Uplink Halle 3"));
  const Discovered d = Discover(mib);
  EXPECT_EQ(d.device.SysName, "sw1");
  EXPECT_EQ(d.device.SysDescr, "fake switch");
  EXPECT_EQ(d.device.UptimeTicks, 123456u);
  ASSERT_EQ(Indexes(d.ports), (std::vector<std::int32_t>{1, 2, 5}));
  EXPECT_EQ(d.Port(1).Descr, "port1");
  EXPECT_EQ(d.Port(1).SpeedBps, 100000000u);
  EXPECT_EQ(d.Port(2).AdminStatus, 2);
  EXPECT_EQ(d.Port(2).OperStatus, 7);
  EXPECT_EQ(d.Port(5).Name, "ge-0/0/5");
  EXPECT_EQ(d.Port(5).Alias, "Uplink Halle 3");
  EXPECT_EQ(d.Port(5).DisplayName(), "ge-0/0/5");
  EXPECT_EQ(d.Port(1).Name, "");
}

// ifHighSpeed counts Mbit/s, and the expected speed is the larger of ifSpeed and ifHighSpeed times
// 10^6. For example, 4294967295 against 10000 gives 10^10, and 0 against 400000 gives 4*10^11.
TEST(DiscoveryFakeAgent, TheLargerOfIfSpeedAndIfHighSpeedWins) {
  struct Case {
    std::uint64_t ifSpeed;
    std::optional<std::uint64_t> highSpeed;
    std::uint64_t expected;
  } const cases[] = {
      {4294967295u, 10000, 10000000000u},
      {100000000, 0, 100000000},
      {10000000, 1, 10000000},  // 1 Mbit/s is less than 10 Mbit/s
      {0, 400000, 400000000000u},
      {1000000000, std::nullopt, 1000000000},
  };
  // Ports 6 and 7 make five listed interfaces for the five cases.
  TFakeMib mib = ThreePorts();
  mib.Add(OctetString(At(kIfDescr, 6), "port6"));
  mib.Add(OctetString(At(kIfDescr, 7), "port7"));
  int ifIndex = 1;
  std::vector<std::int32_t> used;
  for (const Case& c : cases) {
    while (ifIndex == 3 || ifIndex == 4) ++ifIndex;  // ifDescr lists 1, 2, 5, 6, 7
    mib.Add(Gauge(At(kIfSpeed, ifIndex), c.ifSpeed));
    if (c.highSpeed) mib.Add(Gauge(At(kIfHighSpeed, ifIndex), *c.highSpeed));
    used.push_back(ifIndex++);
  }
  const Discovered d = Discover(mib);
  // The streamed i names the failing case.
  for (std::size_t i = 0; i < used.size(); ++i) EXPECT_EQ(d.Port(used[i]).SpeedBps, cases[i].expected) << i;
}

// With v2c, Use64 is set only where ifHCInOctets arrives with Counter64 type. A Counter32 there,
// or no row at all, leaves the port on 32-bit counters.
TEST(DiscoveryFakeAgent, Use64OnlyForCounter64AndNeverWithVersion1) {
  TFakeMib mib = ThreePorts();
  mib.Add(Counter64(At(kIfHCInOctets, 1), 5));
  mib.Add(Typed(At(kIfHCInOctets, 2), snmp::TagCounter32, Unsigned(5)));  // wrong type: stay on 32 bits
  {
    const Discovered d = Discover(mib);
    EXPECT_TRUE(d.Port(1).Use64);
    EXPECT_FALSE(d.Port(2).Use64);
    EXPECT_FALSE(d.Port(5).Use64);  // no binding at all
  }
  // The same MIB is read again over version 1. No port may use 64-bit counters, and the request
  // log shows the reason: every request is version 0 on the wire, none is a GetBulk, and none
  // names ifHCInOctets or anything under it.
  TFakeAgent agent([&mib](const TFakeRequest& r) { return mib.Answer(r); });
  TDeviceInfo device;
  const TPortList ports = DiscoverInterfaces(SettingsFor(agent, snmp::snmpV1), device);
  for (const auto& p : ports) EXPECT_FALSE(p->Use64) << p->IfIndex;
  for (const TFakeRequest& r : agent.Requests()) {
    // An undecodable request fails this iteration at once, since its fields would be meaningless.
    ASSERT_TRUE(r.Decoded);
    EXPECT_EQ(r.Version, 0);
    EXPECT_NE(r.Pdu.PduTag, snmp::PduGetBulkRequest);
    for (const std::string& oid : r.Oids())
      EXPECT_FALSE(snmp::IsUnderOid(oid, kIfHCInOctets) || oid == kIfHCInOctets) << oid;
  }
}

// Rows whose index matches no ifDescr row are dropped. Indexes 3 and 4 were never listed, and the
// address row points at ifIndex 9.
TEST(DiscoveryFakeAgent, IndexesThatIfDescrDidNotListChangeNothing) {
  TFakeMib mib = ThreePorts();
  mib.Add(Gauge(At(kIfSpeed, 3), 10));
  mib.Add(OctetString(At(kIfName, 4), "ghost"));
  mib.Add(OctetString(At(kIfAlias, "1.5"), "two arcs, last is 5"));  // FindPort takes the last arc
  mib.Add(Integer(At(kIpAdEntIfIndex, "10.0.0.9"), 9));
  const Discovered d = Discover(mib);
  ASSERT_EQ(Indexes(d.ports), (std::vector<std::int32_t>{1, 2, 5}));
  for (const auto& p : d.ports) {
    EXPECT_EQ(p->SpeedBps, 0u);
    EXPECT_EQ(p->Name, "");
    EXPECT_TRUE(p->IpAddresses.empty());
  }
  // Only the last arc is used to match, so the index "1.5" still reaches port 5.
  EXPECT_EQ(d.Port(5).Alias, "two arcs, last is 5");
}

// An ifIndex beyond the signed 32-bit range cannot be polled (its counter OIDs would be built from
// -1); listing it would also give every other out-of-range row of the later columns a port to land on.
TEST(DiscoveryFakeAgent, SkipsInterfacesWhoseIndexDoesNotFit) {
  // Indexes 2^31 and 2^32-1 are left out, and the speed row at 2^32-1 finds no port. 2147483647,
  // the largest int32, is still listed and comes last.
  TFakeMib mib = ThreePorts();
  mib.Add(OctetString(At(kIfDescr, std::int64_t{2147483648}), "too far"));
  mib.Add(OctetString(At(kIfDescr, std::int64_t{4294967295}), "much too far"));
  mib.Add(Gauge(At(kIfSpeed, std::int64_t{4294967295}), 77));
  mib.Add(OctetString(At(kIfDescr, std::int64_t{2147483647}), "last valid"));
  const Discovered d = Discover(mib);
  EXPECT_EQ(Indexes(d.ports), (std::vector<std::int32_t>{1, 2, 5, 2147483647}));
  for (const auto& p : d.ports) EXPECT_EQ(p->SpeedBps, 0u);
}

TEST(DiscoveryFakeAgent, ARepeatedIfIndexKeepsBothPortsAndFillsTheLater) {
  // Two ifDescr rows whose last arcs agree (a broken agent): both are listed, the later one is
  // the one the columns reach.
  TFakeMib mib = ThreePorts();
  // The last arc of "7.2" is 2, so this row repeats ifIndex 2 next to "port2".
  mib.Add(OctetString(At(kIfDescr, "7.2"), "second 2"));
  mib.Add(OctetString(At(kIfName, 2), "name2"));
  const Discovered d = Discover(mib);
  ASSERT_EQ(Indexes(d.ports), (std::vector<std::int32_t>{1, 2, 2, 5}));
  // Adding the two empty() bools counts the ports without a name, so the result is 1 only if the
  // name went to one of the two rows.
  EXPECT_EQ(d.ports[1]->Name.empty() + d.ports[2]->Name.empty(), 1);  // exactly one got the name
  // The row described "second 2" must be the one that got the name, whichever position it took.
  for (int i : {1, 2}) {
    if (d.ports[i]->Descr == "second 2") {
      EXPECT_EQ(d.ports[i]->Name, "name2");
    }
  }
}

// The ifHighSpeed rows arrive as Counter64 with huge values. Scaling by 10^6 must clamp at the
// uint64 maximum rather than wrap.
TEST(DiscoveryFakeAgent, HostileSpeedsDoNotWrap) {
  TFakeMib mib = ThreePorts();
  mib.Add(Counter64(At(kIfHighSpeed, 1), std::numeric_limits<std::uint64_t>::max()));
  // 18446744073710 * 10^6 exceeds UINT64_MAX by 448385, so a wrapping multiply would give a tiny
  // speed.
  mib.Add(Counter64(At(kIfHighSpeed, 2), 18446744073710ull));  // * 10^6 just past 2^64
  const Discovered d = Discover(mib);
  EXPECT_EQ(d.Port(1).SpeedBps, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(d.Port(2).SpeedBps, std::numeric_limits<std::uint64_t>::max());
}

// --- addresses

struct AddressCase {
  // name is printed only with a failure, to say which case broke.
  const char* name;
  std::vector<TFakeBinding> rows;
  std::vector<std::vector<std::string>> expected;  // for ports 1, 2 and 5
};

std::vector<AddressCase> AddressCases() {
  // Row indexes of ipAddressTable begin with an address type and a byte count, like V4Index's
  // "1.4" prefix, followed by the address bytes.
  const std::string v6a = "2.16.32.1.13.184.0.0.0.0.0.0.0.0.0.0.0.1";  // 2001:db8::1
  const std::string v6b = "2.16.254.128.0.0.0.0.0.0.0.0.0.0.0.0.0.2";  // fe80::2
  // Type 4 with 20 bytes after it is a zoned address, a row this suite expects to be skipped.
  const std::string zone = "4.20.254.128.0.0.0.0.0.0.0.0.0.0.0.0.0.3.0.0.0.5";
  return {
      {"masks",
       {Integer(At(kIpAdEntIfIndex, "192.168.1.10"), 1),
        IpAddress(At(kIpAdEntNetMask, "192.168.1.10"), {255, 255, 255, 0}),
        Integer(At(kIpAdEntIfIndex, "192.168.2.10"), 2),
        OctetString(At(kIpAdEntNetMask, "192.168.2.10"), "ff:ff:ff:00"),
        Integer(At(kIpAdEntIfIndex, "192.168.3.10"), 5), IpAddress(At(kIpAdEntNetMask, "192.168.3.10"), {0, 0, 0, 0}),
        Integer(At(kIpAdEntIfIndex, "192.168.4.10"), 5)},
       {{"192.168.1.10/24"}, {"192.168.2.10"}, {"192.168.3.10/0", "192.168.4.10"}}},
      {"IPv4 from the newer table when the first is empty",
       {Integer(At(kIpAddressIfIndex, V4Index("10.1.1.1")), 1),
        OidValue(At(kIpAddressPrefix, V4Index("10.1.1.1")), "1.3.6.1.2.1.4.32.1.5.1.1.4.10.1.1.0.24"),
        Integer(At(kIpAddressIfIndex, V4Index("10.2.2.2")), 2),
        OidValue(At(kIpAddressPrefix, V4Index("10.2.2.2")), "0.0"),
        Integer(At(kIpAddressIfIndex, V4Index("10.5.5.5")), 5), Integer(At(kIpAddressPrefix, V4Index("10.5.5.5")), 16)},
       {{"10.1.1.1/24"}, {"10.2.2.2"}, {"10.5.5.5"}}},  // pointer 0.0: no prefix; not an OID: ignored
      {"first table only for an unknown interface",
       {Integer(At(kIpAdEntIfIndex, "172.16.0.1"), 9), Integer(At(kIpAddressIfIndex, V4Index("10.1.1.1")), 1)},
       {{"10.1.1.1"}, {}, {}}},
      {"first table wins for IPv4, IPv6 still added after it",
       {Integer(At(kIpAdEntIfIndex, "192.168.1.10"), 1), Integer(At(kIpAddressIfIndex, V4Index("192.168.1.10")), 1),
        Integer(At(kIpAddressIfIndex, V4Index("10.2.2.2")), 2), Integer(At(kIpAddressIfIndex, v6a), 1),
        OidValue(At(kIpAddressPrefix, v6a), "1.3.6.1.2.1.4.32.1.5.1.2.16.32.1.13.184.0.0.0.0.0.0.0.0.0.0.0.0.64"),
        Integer(At(kIpAddressIfIndex, v6b), 2)},
       {{"192.168.1.10", "2001:db8::1/64"}, {"fe80::2"}, {}}},
      {"zone rows and malformed rows are skipped",
       {Integer(At(kIpAddressIfIndex, zone), 1), Integer(At(kIpAddressIfIndex, "2.16.1.2.3"), 1),
        Integer(At(kIpAddressIfIndex, "2.16.32.1.13.184.0.0.0.0.0.0.0.0.0.0.0.300"), 2),
        Integer(At(kIpAddressIfIndex, "1.4.10.1.1.1"), 5)},
       {{}, {}, {"10.1.1.1"}}},
  };
}

// Each case builds its own MIB, so rows never leak between cases. The whole address list of each
// port is compared, order included.
TEST(DiscoveryFakeAgent, AddressesFollowBothTables) {
  for (const AddressCase& c : AddressCases()) {
    TFakeMib mib = ThreePorts();
    for (const TFakeBinding& row : c.rows) mib.Add(row);
    const Discovered d = Discover(mib);
    const std::int32_t indexes[] = {1, 2, 5};
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(d.Port(indexes[i]).IpAddresses, c.expected[i]) << c.name << ", ifIndex " << indexes[i];
  }
}

// --- failures

// An agent that answers from mib but never a request for anything under silentColumn, or answers
// it with an error status.
TFakeAgent AgentFailingAt(const TFakeMib& mib, const char* column, std::int64_t errorStatus) {
  // Both the column OID itself and anything under it count, so a GET of the column and a walk
  // starting at it both fail. Status 0 means no reply at all; any other value sends a reply with
  // no bindings and that status.
  return TFakeAgent([&mib, column, errorStatus](const TFakeRequest& r) {
    for (const std::string& oid : r.Oids()) {
      if (oid == column || snmp::IsUnderOid(oid, column)) {
        if (errorStatus == 0) return std::vector<TFakeSend>{};
        return std::vector<TFakeSend>{Reply(r, {}, errorStatus, 1)};
      }
    }
    // Every other request is answered normally, so only reads of that column fail.
    return mib.Answer(r);
  });
}

// genErr on one optional read empties only what that read fills. Failing ifName loses the name but
// keeps the address, the second case loses only the address, and a failing system group loses
// neither; Alias survives all three.
TEST(DiscoveryFakeAgent, ErrorStatusOnOptionalReadsLeavesThatDataEmpty) {
  TFakeMib mib = ThreePorts();
  mib.Add(OctetString(At(kIfName, 1), "eth0"));
  mib.Add(OctetString(At(kIfAlias, 1), "alias"));
  mib.Add(Integer(At(kIpAdEntIfIndex, "10.0.0.1"), 1));
  struct Case {
    const char* column;
    bool nameKept;
    bool addressKept;
  } const cases[] = {{kIfName, false, true}, {"1.3.6.1.2.1.4.20", true, false}, {"1.3.6.1.2.1.1", true, true}};
  for (const Case& c : cases) {
    TFakeAgent agent = AgentFailingAt(mib, c.column, 5);  // genErr
    TDeviceInfo device;
    const TPortList ports = DiscoverInterfaces(SettingsFor(agent), device);
    // The port list itself must survive each of these errors.
    ASSERT_EQ(ports.size(), 3u);
    EXPECT_EQ(ports[0]->Name, c.nameKept ? "eth0" : "") << c.column;
    EXPECT_EQ(ports[0]->Alias, "alias") << c.column;
    EXPECT_EQ(ports[0]->IpAddresses.size(), c.addressKept ? 1u : 0u) << c.column;
  }
}

// An error status on the system read does not stop discovery: all three ports come back, and every
// device field, passed in with stale values, ends up empty.
TEST(DiscoveryFakeAgent, ASystemGroupErrorStatusLeavesTheDeviceEmpty) {
  TFakeMib mib = ThreePorts();
  TFakeAgent agent = AgentFailingAt(mib, "1.3.6.1.2.1.1", 2);
  TDeviceInfo device{"stale", "stale", 99};  // cleared at the start
  const TPortList ports = DiscoverInterfaces(SettingsFor(agent), device);
  EXPECT_EQ(ports.size(), 3u);
  EXPECT_EQ(device.SysName, "");
  EXPECT_EQ(device.SysDescr, "");
  EXPECT_EQ(device.UptimeTicks, 0u);
}

TEST(DiscoveryFakeAgent, DeviceFieldsOnlyFromThreeNonExceptionBindings) {
  TFakeMib mib = ThreePorts();
  {  // one object missing (v2c: noSuchObject in its place): the other two are kept
    // This MIB has no sysName, so only that field stays empty. The other two are filled, which
    // shows that fields are matched per binding.
    TFakeMib partial;
    partial.Add(OctetString(kSysDescr, "descr only"));
    partial.Add(Typed(kSysUpTime, snmp::TagTimeTicks, Unsigned(5)));
    partial.Add(OctetString(At(kIfDescr, 1), "p"));
    const Discovered d = Discover(partial);
    EXPECT_EQ(d.device.SysName, "");
    EXPECT_EQ(d.device.SysDescr, "descr only");
    EXPECT_EQ(d.device.UptimeTicks, 5u);
  }
  // Two bindings where three were asked for: taken by position they would be misplaced.
  TFakeAgent agent([&mib](const TFakeRequest& r) {
    if (r.Pdu.PduTag == snmp::PduGetRequest)
      return std::vector<TFakeSend>{
          Reply(r, {OctetString(kSysName, "a"), OctetString(kSysDescr, "b")})};
    return mib.Answer(r);
  });
  TDeviceInfo device;
  EXPECT_EQ(DiscoverInterfaces(SettingsFor(agent), device).size(), 3u);
  EXPECT_EQ(device.SysName, "");
  EXPECT_EQ(device.SysDescr, "");
}

// Unlike an error status, silence on any of these reads, from the system group to the second
// address table, ends discovery with ESnmpTimeout.
TEST(DiscoveryFakeAgent, ATimeOutInAnyLaterReadEndsDiscovery) {
  TFakeMib mib = ThreePorts();
  for (const char* column : {"1.3.6.1.2.1.1", kIfAlias, kIfHCInOctets, kIpAdEntNetMask, kIpAddressIfIndex}) {
    TFakeAgent agent = AgentFailingAt(mib, column, 0);
    TSnmpSettings settings = SettingsFor(agent);
    // A short timeout keeps the five silent runs quick.
    settings.TimeoutMs = 200;
    TDeviceInfo device;
    EXPECT_THROW(DiscoverInterfaces(settings, device), snmp::ESnmpTimeout) << column;
  }
}

// An error status on ifDescr, the column that lists the interfaces, is not softened. Discovery
// throws ESnmpError carrying the agent's status 5.
TEST(DiscoveryFakeAgent, AnIfTableErrorEndsDiscoveryWithThatError) {
  TFakeMib mib = ThreePorts();
  TFakeAgent agent = AgentFailingAt(mib, kIfDescr, 5);
  TDeviceInfo device;
  try {
    DiscoverInterfaces(SettingsFor(agent), device);
    ADD_FAILURE() << "no exception";
  } catch (const snmp::ESnmpError& e) {
    EXPECT_EQ(e.ErrorStatus(), 5);
  }
}

// There is a system group and a row in the column after ifDescr, but no ifDescr row. Under both
// versions the walk must end with this message and status 0, not a time-out, so a walk that leaves
// the column counts as an empty table.
TEST(DiscoveryFakeAgent, NoInterfacesRaisesTheGermanText) {
  TFakeMib mib;
  mib.Add(OctetString(kSysName, "empty"));
  mib.Add(OctetString("1.3.6.1.2.1.2.2.1.3.1", "the next column only"));
  for (snmp::TSnmpVersion version : {snmp::snmpV1, snmp::snmpV2c}) {
    TFakeAgent agent([&mib](const TFakeRequest& r) { return mib.Answer(r); });
    TDeviceInfo device;
    try {
      DiscoverInterfaces(SettingsFor(agent, version), device);
      ADD_FAILURE() << "no exception";
    } catch (const snmp::ESnmpTimeout&) {
      ADD_FAILURE() << "time-out";
    } catch (const snmp::ESnmpError& e) {
      EXPECT_STREQ(e.what(), "Das Gerät liefert keine Interfaces (ifTable leer oder nicht freigegeben).");
      EXPECT_EQ(e.ErrorStatus(), 0);
    }
  }
}

// A name in the reserved .invalid domain cannot resolve, so the failure comes from the UDP layer.
// Discovery must let EUdpError through unchanged rather than turn it into an ESnmpError.
TEST(DiscoveryFakeAgent, TransportErrorsPassUnchanged) {
  TSnmpSettings settings;
  settings.Host = "no-such-host.invalid";
  settings.Port = 161;
  settings.Version = snmp::snmpV2c;
  settings.TimeoutMs = 500;
  TDeviceInfo device;
  try {
    DiscoverInterfaces(settings, device);
    ADD_FAILURE() << "no exception";
  } catch (const snmp::ESnmpError& e) {
    ADD_FAILURE() << "became an SNMP error: " << e.what();
  } catch (const snmp::EUdpError&) {
  }
}

}  // namespace
}  // namespace velorin::monitor

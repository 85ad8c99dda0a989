/*
 * Checks the port filter. NormalizeFilterText trims surrounding whitespace and control bytes and
 * upper-cases ASCII letters only. BuildSearchText writes one upper-cased line per port from its
 * index, Name, Descr, Alias and addresses. FilterPorts keeps, in input order, the ports whose line
 * contains the normalized text, and with the "only up" flag it keeps just the ports whose
 * OperStatus is 1.
 */
#include "app/grid/port_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/support/grid_test_ports.h"

namespace velorin::app {
namespace {

using testing::IndicesOf;
using testing::MakePorts;

TEST(PortFilter, NormalizesByTrimmingAndFoldingOnlyAsciiLetters) {
  EXPECT_EQ(NormalizeFilterText("  ETH0\t "), "ETH0");
  EXPECT_EQ(NormalizeFilterText("eth0"), "ETH0");
  EXPECT_EQ(NormalizeFilterText("\xC3\xA4x"), "\xC3\xA4X");  // "äx": the umlaut stays as it is
  // A control byte inside the spaces is trimmed as well, so the whole input comes out empty.
  EXPECT_EQ(NormalizeFilterText(" \x01 "), "");
}

TEST(PortFilter, SearchTextJoinsIndexNamesAliasAndAddresses) {
  const auto ports = MakePorts({{.IfIndex = 7, .Name = "Gi0/1", .Descr = "GigabitEthernet0/1",
                                 .Alias = "Uplink", .Ips = {"10.0.0.1/24", "fe80::1/64"}}});
  // The output string is not empty on entry, which shows that BuildSearchText replaces its content
  // rather than appending to it.
  std::string text = "stale";
  BuildSearchText(*ports[0], text);
  // Fields are joined by single spaces and addresses by ", ", and both Name and Descr are kept
  // even when they look alike.
  EXPECT_EQ(text, "7 GI0/1 GIGABITETHERNET0/1 UPLINK 10.0.0.1/24, FE80::1/64");
}

struct FilterCase {
  const char* typed;
  bool onlyUp;
  std::vector<std::int32_t> expected;
};

TEST(PortFilter, ShowsTheMatchingPortsInListOrder) {
  // Status: 1 up, 2 down, 0 not read, 5 dormant, 3 testing.
  const auto ports = MakePorts({
      {.IfIndex = 1, .Name = "", .Descr = "eth0", .OperStatus = 1},
      {.IfIndex = 12, .Name = "Gi0/1", .Descr = "GigabitEthernet0/1", .OperStatus = 2},
      {.IfIndex = 21, .Name = "Gi0/2", .Descr = "Gi0/2", .Alias = "Server", .OperStatus = 1},
      {.IfIndex = 112, .Name = "Po1", .Descr = "Port-channel1", .OperStatus = 0},
      {.IfIndex = 30, .Name = "Vl99", .Descr = "Vlan99", .Ips = {"10.0.12.1/24"}, .OperStatus = 5},
      {.IfIndex = 31, .Name = "wlan\xC3\x84", .Descr = "", .Ips = {"FE80::ABCD/64"}, .OperStatus = 3},
      {.IfIndex = 40, .Name = "lo", .Descr = "loopback", .Alias = "mgmt 12", .OperStatus = 1},
  });
  // Each expected list holds IfIndex values in the input order. With "12" and onlyUp only port 40
  // remains, because ports 12, 112 and 30 are down, not read and dormant.
  const std::vector<FilterCase> cases = {
      {"", false, {1, 12, 21, 112, 30, 31, 40}},
      {"   ", false, {1, 12, 21, 112, 30, 31, 40}},
      {"", true, {1, 21, 40}},  // down, not read, dormant and testing are hidden
      {"  ETH0 ", false, {1}},
      {"12", false, {12, 112, 30, 40}},  // index 12 and 112, an address, an alias
      {"12", true, {40}},
      {"0/1 gig", false, {12}},           // across the end of Name and the start of Descr
      {"server", false, {21}},            // alias
      {"fe80::abcd", false, {31}},        // addresses ignore ASCII case
      {"10.0.12.1/24", false, {30}},
      {"\xC3\xA4", false, {}},            // "ä" does not match "Ä"
      {"\xC3\x84", false, {31}},
      {"1 ", false, {1, 12, 21, 112, 30, 31, 40}},  // trimmed to "1"
      {"21 gi0/2", false, {21}},
      {"nomatch", false, {}},
  };
  for (const FilterCase& c : cases) {
    // The typed text is normalized here first, because FilterPorts is given text that is already
    // normalized.
    const auto visible = FilterPorts(ports, NormalizeFilterText(c.typed), c.onlyUp);
    EXPECT_EQ(IndicesOf(visible), c.expected) << '"' << c.typed << "\" onlyUp=" << c.onlyUp;
  }
}

// A null pointer in the list is skipped without a match test. An empty list gives an empty result
// whatever the filter and flag.
TEST(PortFilter, SkipsNullEntriesAndEmptyLists) {
  testing::TPortList ports = MakePorts({{.IfIndex = 3}});
  ports.push_back(nullptr);
  EXPECT_EQ(IndicesOf(FilterPorts(ports, "", false)), std::vector<std::int32_t>{3});
  EXPECT_TRUE(FilterPorts({}, "X", true).empty());
}

}  // namespace
}  // namespace velorin::app

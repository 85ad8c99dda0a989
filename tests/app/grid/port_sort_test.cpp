/*
 * Checks port ordering. ComparePorts returns a value whose sign orders two ports by the key of one
 * grid column, and SortVisible orders a vector of port pointers by a TSortState of column and
 * descending flag. Ties are broken by ascending IfIndex in both directions. Every comparison case
 * is run with the arguments swapped, so the sign must flip. The sort cases use an input order that
 * differs from index order, so a tie order cannot come from the input.
 */
#include "app/grid/port_sort.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/grid/grid_columns.h"
#include "tests/app/support/grid_test_ports.h"

namespace velorin::app {
namespace {

using monitor::TPortInfo;
using testing::IndicesOf;
using testing::MakePort;
using testing::MakePorts;

// Reduces the comparator result to -1, 0 or 1, because only its sign is checked.
int SignOf(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Each case builds two ports from the same start and changes one field on each side.
struct CompareCase {
  const char* what;
  int col;
  // Applied to a default TPortInfo to build the left operand; `right` builds the other one.
  void (*left)(TPortInfo&);
  void (*right)(TPortInfo&);
  int expected;  // sign
};

TEST(ComparePorts, ComparesEachColumnByItsKey) {
  // Worked numbers: avg in compares 10/5 = 2 with 9/3 = 3. A SampleCount of 0 counts as an average
  // of 0. A port without speed sorts as 0 % even at 1e9 bit/s, below 1 of 1000 = 0.1 %. For rates,
  // a relative difference of 5e-13 ties and 2e-12 does not, and near 0 an absolute 5e-13 ties and
  // 2e-12 does not. An empty Name uses Descr, so "b" sorts after "a". A column outside 0 to
  // kGridColumnCount-1 compares every pair as equal.
  const std::vector<CompareCase> cases = {
      {"index", colIdx, [](TPortInfo& p) { p.IfIndex = 3; }, [](TPortInfo& p) { p.IfIndex = 12; }, -1},
      {"name ignores ASCII case", colName, [](TPortInfo& p) { p.Name = "abc"; },
       [](TPortInfo& p) { p.Name = "ABC"; }, 0},
      {"name as text, not as number", colName, [](TPortInfo& p) { p.Name = "eth10"; },
       [](TPortInfo& p) { p.Name = "ETH2"; }, -1},
      {"name prefix first", colName, [](TPortInfo& p) { p.Name = "Gi1"; },
       [](TPortInfo& p) { p.Name = "gi1/0"; }, -1},
      {"name falls back to Descr", colName, [](TPortInfo& p) { p.Descr = "b"; },
       [](TPortInfo& p) { p.Name = "a"; }, 1},
      {"description is the alias", colDescription, [](TPortInfo& p) { p.Alias = "Zeta"; },
       [](TPortInfo& p) { p.Alias = "alpha"; }, 1},
      {"address key: none first", colIpAddresses, [](TPortInfo&) {},
       [](TPortInfo& p) { p.AddIp("fe80::1"); }, -1},
      {"address key: IPv4 numerically", colIpAddresses, [](TPortInfo& p) { p.AddIp("10.0.0.2/24"); },
       [](TPortInfo& p) { p.AddIp("9.0.0.1/24"); }, 1},
      {"address key: IPv4 before IPv6", colIpAddresses, [](TPortInfo& p) { p.AddIp("fe80::1"); },
       [](TPortInfo& p) { p.AddIp("192.168.1.1"); }, 1},
      {"status", colStatus, [](TPortInfo& p) { p.OperStatus = 2; }, [](TPortInfo& p) { p.OperStatus = 1; }, 1},
      {"speed", colSpeed, [](TPortInfo& p) { p.SpeedBps = 10'000'000'000; },
       [](TPortInfo& p) { p.SpeedBps = 1'000'000'000; }, 1},
      {"speed as unsigned", colSpeed, [](TPortInfo& p) { p.SpeedBps = std::numeric_limits<std::uint64_t>::max(); },
       [](TPortInfo& p) { p.SpeedBps = 1; }, 1},
      {"in: relative tolerance", colIn, [](TPortInfo& p) { p.InBps = 1000.0; },
       [](TPortInfo& p) { p.InBps = 1000.0 * (1 + 5e-13); }, 0},
      {"in: just beyond it", colIn, [](TPortInfo& p) { p.InBps = 1000.0; },
       [](TPortInfo& p) { p.InBps = 1000.0 + 2e-9; }, -1},
      {"in: absolute tolerance near 0", colIn, [](TPortInfo& p) { p.InBps = 0; },
       [](TPortInfo& p) { p.InBps = 5e-13; }, 0},
      {"in: beyond it near 0", colIn, [](TPortInfo& p) { p.InBps = 0; },
       [](TPortInfo& p) { p.InBps = 2e-12; }, -1},
      {"out", colOut, [](TPortInfo& p) { p.OutBps = 5; }, [](TPortInfo& p) { p.OutBps = 4; }, 1},
      {"in %: no speed sorts as 0", colInPct, [](TPortInfo& p) { p.InBps = 1e9; },
       [](TPortInfo& p) { p.SpeedBps = 1000; p.InBps = 1; }, -1},
      {"out %", colOutPct, [](TPortInfo& p) { p.SpeedBps = 100; p.OutBps = 60; },
       [](TPortInfo& p) { p.SpeedBps = 1000; p.OutBps = 500; }, 1},
      {"peak in", colPeakIn, [](TPortInfo& p) { p.PeakIn = 1; }, [](TPortInfo& p) { p.PeakIn = 2; }, -1},
      {"peak out", colPeakOut, [](TPortInfo& p) { p.PeakOut = 3; }, [](TPortInfo& p) { p.PeakOut = 2; }, 1},
      {"avg in", colAvgIn, [](TPortInfo& p) { p.SumIn = 10; p.SampleCount = 5; },
       [](TPortInfo& p) { p.SumIn = 9; p.SampleCount = 3; }, -1},
      {"avg out", colAvgOut, [](TPortInfo& p) { p.SumOut = 10; p.SampleCount = 5; },
       [](TPortInfo& p) { p.SumOut = 0; p.SampleCount = 0; }, 1},
      {"errors in", colErrIn, [](TPortInfo& p) { p.InErrDelta = 7; }, [](TPortInfo& p) { p.InErrDelta = 7; }, 0},
      {"errors out", colErrOut, [](TPortInfo& p) { p.OutErrDelta = 1; }, [](TPortInfo& p) { p.OutErrDelta = 9; }, -1},
      {"32 bit before 64 bit", colCounter, [](TPortInfo& p) { p.Use64 = false; },
       [](TPortInfo& p) { p.Use64 = true; }, -1},
      {"column past the end", kGridColumnCount, [](TPortInfo& p) { p.IfIndex = 1; },
       [](TPortInfo& p) { p.IfIndex = 2; }, 0},
      {"negative column", -1, [](TPortInfo& p) { p.IfIndex = 1; }, [](TPortInfo& p) { p.IfIndex = 2; }, 0},
  };
  for (const CompareCase& c : cases) {
    // Both ports start from default values, so only the field a case sets differs.
    TPortInfo a, b;
    c.left(a);
    c.right(b);
    EXPECT_EQ(SignOf(ComparePorts(a, b, c.col)), c.expected) << c.what;
    EXPECT_EQ(SignOf(ComparePorts(b, a, c.col)), -c.expected) << c.what << " (swapped)";
  }
}

// Collects the raw pointers in list order, sorts them and returns their IfIndex values.
std::vector<std::int32_t> Sorted(const testing::TPortList& ports, TSortState sort) {
  std::vector<TPortInfo*> visible;
  for (const auto& port : ports) visible.push_back(port.get());
  SortVisible(visible, sort);
  return IndicesOf(visible);
}

TEST(SortVisible, BreaksTiesByAscendingIndexInBothDirections) {
  // Discovery order is not index order here, so a tie order cannot come from the input.
  auto ports = MakePorts({{.IfIndex = 5}, {.IfIndex = 2}, {.IfIndex = 9}, {.IfIndex = 1}});
  // Every port gets 1000 bit/s, then the port with index 1 is raised to 5000 and the one with
  // index 9 is moved by a relative 1e-13, which still ties.
  for (const auto& port : ports) port->InBps = 1000.0;
  ports[3]->InBps = 5000.0;
  ports[2]->InBps = 1000.0 * (1 + 1e-13);  // equal within the tolerance
  // Ascending: the three tied ports 2, 5 and 9 come in index order, and 5000 comes last.
  EXPECT_EQ(Sorted(ports, {colIn, false}), (std::vector<std::int32_t>{2, 5, 9, 1}));
  // Descending puts 5000 first, but the tied ports stay in ascending index order rather than being
  // reversed.
  EXPECT_EQ(Sorted(ports, {colIn, true}), (std::vector<std::int32_t>{1, 2, 5, 9}));
}

TEST(SortVisible, OrdersAddressesNoneThenIpv4NumericallyThenIpv6) {
  const auto ports = MakePorts({
      {.IfIndex = 1, .Ips = {"fe80::2"}},
      {.IfIndex = 2, .Ips = {"10.0.0.2/24"}},
      {.IfIndex = 3},
      {.IfIndex = 4, .Ips = {"fe80::1", "9.1.1.1"}},  // the IPv4 address counts, wherever it stands
      {.IfIndex = 5, .Ips = {"2001:db8::1"}},
      {.IfIndex = 6},
  });
  EXPECT_EQ(Sorted(ports, {colIpAddresses, false}), (std::vector<std::int32_t>{3, 6, 4, 2, 5, 1}));
  // Reversed, except for ports 3 and 6, which have no address, tie, and stay in index order.
  EXPECT_EQ(Sorted(ports, {colIpAddresses, true}), (std::vector<std::int32_t>{1, 5, 2, 4, 3, 6}));
}

// "A" and "a" compare equal, so their order comes from the index tie-break: 3 before 4.
TEST(SortVisible, SortsNamesIgnoringAsciiCaseOnly) {
  const auto ports = MakePorts({
      {.IfIndex = 1, .Name = "b"},
      {.IfIndex = 2, .Name = "\xC3\x84"},  // "Ä" after every ASCII letter
      {.IfIndex = 3, .Name = "A"},
      {.IfIndex = 4, .Name = "a"},
  });
  EXPECT_EQ(Sorted(ports, {colName, false}), (std::vector<std::int32_t>{3, 4, 1, 2}));
  // Descending puts "Ä" first, then "b", while the tied "A"/"a" pair keeps ascending index order.
  EXPECT_EQ(Sorted(ports, {colName, true}), (std::vector<std::int32_t>{2, 1, 3, 4}));
}

}  // namespace
}  // namespace velorin::app

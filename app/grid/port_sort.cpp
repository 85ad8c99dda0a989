/*
 * Sorts grid rows by a per-column key kind. KindOf maps a column to integer, text or figure;
 * SortKeyOf fills only that member; CompareSortKeys compares only that member. SortVisible
 * computes each key once, stable-sorts with the direction applied before the IfIndex tie-break,
 * then writes the pointers back in their new order.
 */
#include "app/grid/port_sort.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/grid/grid_columns.h"
#include "snmp/text_util.h"

namespace velorin::app {

namespace {

enum class KeyKind { None, Int, Text, Number };

KeyKind KindOf(int col) {
  switch (col) {
    case colIdx:
    case colStatus:
    case colCounter:
      return KeyKind::Int;
    case colName:
    case colDescription:
    case colIpAddresses:
      return KeyKind::Text;
    default:
      // Every grid column not listed above is a figure; a column outside the grid has no key and
      // compares equal.
      return IsGridColumn(col) ? KeyKind::Number : KeyKind::None;
  }
}

int Sign(std::int64_t a, std::int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

int CompareNumbers(double a, double b) {
  // Example: a = 1000 and b = 1000 + 5e-10 give a tolerance of 1e-9, so they compare equal. Near
  // zero, the absolute floor of 1e-12 applies instead.
  const double tolerance = std::max(1e-12, 1e-12 * std::min(std::fabs(a), std::fabs(b)));
  if (std::fabs(a - b) <= tolerance) return 0;
  return a < b ? -1 : 1;
}

double NumberOf(const monitor::TPortInfo& port, int col) {
  switch (col) {
    case colSpeed: return static_cast<double>(port.SpeedBps);
    case colIn: return port.InBps;
    case colOut: return port.OutBps;
    case colInPct: return port.InPct();
    case colOutPct: return port.OutPct();
    case colPeakIn: return port.PeakIn;
    case colPeakOut: return port.PeakOut;
    case colAvgIn: return port.AvgIn();
    case colAvgOut: return port.AvgOut();
    case colErrIn: return static_cast<double>(port.InErrDelta);
    case colErrOut: return static_cast<double>(port.OutErrDelta);
    default: return 0.0;
  }
}

std::int64_t IntOf(const monitor::TPortInfo& port, int col) {
  switch (col) {
    case colIdx: return port.IfIndex;
    case colStatus: return port.OperStatus;
    // Ascending, 32-bit counters come before 64-bit ones.
    case colCounter: return port.Use64 ? 1 : 0;
    default: return 0;
  }
}

std::string TextOf(const monitor::TPortInfo& port, int col) {
  switch (col) {
    case colName: return port.DisplayName();
    case colDescription: return port.Description();
    case colIpAddresses: return port.IpSortKey();
    default: return {};
  }
}

}  // namespace

TPortSortKey SortKeyOf(const monitor::TPortInfo& port, int col) {
  TPortSortKey key;
  switch (KindOf(col)) {
    case KeyKind::Int: key.Int = IntOf(port, col); break;
    case KeyKind::Text: key.Text = TextOf(port, col); break;
    case KeyKind::Number: key.Number = NumberOf(port, col); break;
    case KeyKind::None: break;
  }
  return key;
}

int CompareSortKeys(const TPortSortKey& a, const TPortSortKey& b, int col) {
  switch (KindOf(col)) {
    case KeyKind::Int: return Sign(a.Int, b.Int);
    case KeyKind::Text: return text::CompareTextAscii(a.Text, b.Text);
    case KeyKind::Number: return CompareNumbers(a.Number, b.Number);
    case KeyKind::None: return 0;
  }
  return 0;
}

int ComparePorts(const monitor::TPortInfo& a, const monitor::TPortInfo& b, int col) {
  return CompareSortKeys(SortKeyOf(a, col), SortKeyOf(b, col), col);
}

void SortVisible(std::vector<monitor::TPortInfo*>& visible, TSortState sort) {
  struct Entry {
    TPortSortKey Key;
    monitor::TPortInfo* Port;
  };
  std::vector<Entry> entries;
  entries.reserve(visible.size());
  // Each entry keeps its port pointer, so the key and the port stay paired while the sort moves
  // entries.
  for (monitor::TPortInfo* port : visible) entries.push_back({SortKeyOf(*port, sort.Col), port});

  const auto before = [sort](const Entry& left, const Entry& right) {
    int c = CompareSortKeys(left.Key, right.Key, sort.Col);
    // The key result is negated before the tie-break, so descending reverses only the key order.
    // Example: two ports equal at 50.0 with IfIndex 7 and 3 list 3 first in both directions.
    if (sort.Desc) c = -c;
    if (c == 0) c = Sign(left.Port->IfIndex, right.Port->IfIndex);
    return c < 0;
  };
  std::stable_sort(entries.begin(), entries.end(), before);

  // entries has exactly visible.size() elements, so every slot of visible is rewritten.
  for (std::size_t i = 0; i < entries.size(); ++i) visible[i] = entries[i].Port;
}

}  // namespace velorin::app

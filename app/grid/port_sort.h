#pragma once
// Row order of the interface grid: one comparison per column, ties broken by ascending
// interface index in either direction.

#include <cstdint>
#include <string>
#include <vector>

#include "app/grid/sort_header.h"
#include "monitor/port_info.h"

namespace velorin::app {

// What a port is sorted by in one column. Only the member that belongs to the column's kind is
// set: Int for index, status and counter width; Text for name, description and address key;
// Number for the figures (speed, rates, percentages, peaks, averages, error increases).
struct TPortSortKey {
  std::int64_t Int = 0;
  std::string Text;
  double Number = 0.0;
};

TPortSortKey SortKeyOf(const monitor::TPortInfo& port, int col);

// Negative, 0 or positive. Texts compare ignoring the case of ASCII letters only; figures are
// equal when they differ by no more than max(1e-12, 1e-12 x the smaller magnitude), so that
// rounding noise does not decide an order. A column outside the grid gives 0.
int CompareSortKeys(const TPortSortKey& a, const TPortSortKey& b, int col);
int ComparePorts(const monitor::TPortInfo& a, const monitor::TPortInfo& b, int col);

// Sorts by the column and direction; equal keys by ascending IfIndex, also when descending.
// The figures' tolerance makes "equal" intransitive, which an unstable sort may not be given;
// a stable merge sort copes with any comparer and keeps equal runs in a predictable order.
// Each port's key is computed once, not per comparison.
void SortVisible(std::vector<monitor::TPortInfo*>& visible, TSortState sort);

}  // namespace velorin::app

#pragma once
// What one grid row shows: a snapshot of the port taken at refresh time (the row keeps showing
// it until the next refresh, and painting never reaches into the port list), and the cell texts
// made from it.

#include <cstdint>
#include <optional>
#include <string>

#include "monitor/port_info.h"

namespace velorin::app {

struct TGridRow {
  std::int32_t IfIndex = 0;
  std::string DisplayName;
  std::string Description;
  std::string IpText;
  std::int32_t OperStatus = 0;
  std::uint64_t SpeedBps = 0;
  double InBps = 0.0;
  double OutBps = 0.0;
  double InPct = 0.0;
  double OutPct = 0.0;
  double PeakIn = 0.0;
  double PeakOut = 0.0;
  double AvgIn = 0.0;
  double AvgOut = 0.0;
  std::uint64_t InErrDelta = 0;
  std::uint64_t OutErrDelta = 0;
  std::int64_t SampleCount = 0;
  bool Use64 = false;
};

TGridRow MakeGridRow(const monitor::TPortInfo& port);

// The three kinds of statistic cell; each shows "-" until the port has a rate sample.
// Rate: FormatBps. Percent: one decimal and " %", also "-" without a speed; not limited to 100.
// Count: decimal, no grouping.
std::string FormatRateCell(const TGridRow& row, double bitsPerSecond);
std::string FormatPctCell(const TGridRow& row, double percent);
std::string FormatCountCell(const TGridRow& row, std::uint64_t count);

// The text of one cell (UTF-8); empty for a column outside the grid.
std::string CellText(const TGridRow& row, int col);

// The utilisation a cell's bar stands for: InPct in the "In %" column, OutPct in "Out %",
// unclamped; nothing in other columns and while the port has no speed or no sample.
std::optional<double> BarPercent(const TGridRow& row, int col);

}  // namespace velorin::app

/*
 * Turns a port into a plain value row and that row into cell texts and bar percentages. The grid
 * model asks CellText and BarPercent for each cell, so painting reads only the snapshot and never
 * the port. Each statistic cell checks on its own whether the row has a sample and falls back to
 * "-" without one.
 */
#include "app/grid/grid_cells.h"

#include "app/grid/grid_columns.h"
#include "monitor/display_format.h"
#include "monitor/number_format.h"

namespace velorin::app {

namespace {
const std::string kNoValue = "-";
}  // namespace

// Copies every shown value once per refresh, including the percentages and averages the port
// computes. The row then stays as it was, whatever happens to the port until the next refresh.
TGridRow MakeGridRow(const monitor::TPortInfo& port) {
  TGridRow row;
  row.IfIndex = port.IfIndex;
  row.DisplayName = port.DisplayName();
  row.Description = port.Description();
  row.IpText = port.IpText();
  row.OperStatus = port.OperStatus;
  row.SpeedBps = port.SpeedBps;
  row.InBps = port.InBps;
  row.OutBps = port.OutBps;
  row.InPct = port.InPct();
  row.OutPct = port.OutPct();
  row.PeakIn = port.PeakIn;
  row.PeakOut = port.PeakOut;
  row.AvgIn = port.AvgIn();
  row.AvgOut = port.AvgOut();
  row.InErrDelta = port.InErrDelta;
  row.OutErrDelta = port.OutErrDelta;
  row.SampleCount = port.SampleCount;
  row.Use64 = port.Use64;
  return row;
}

std::string FormatRateCell(const TGridRow& row, double bitsPerSecond) {
  // The "-" depends only on SampleCount, so a port with samples and a rate of 0 shows
  // FormatBps(0), not "-".
  if (row.SampleCount == 0) return kNoValue;
  return monitor::FormatBps(bitsPerSecond);
}

std::string FormatPctCell(const TGridRow& row, double percent) {
  // Example: SampleCount 3 with SpeedBps 0 gives "-", because a percentage needs a speed. With a
  // speed set, the value goes through the "0.0" pattern and gets " %" appended, and nothing limits
  // it to 100.
  if (row.SampleCount == 0 || row.SpeedBps == 0) return kNoValue;
  return monitor::FormatFloat("0.0", percent) + " %";
}

std::string FormatCountCell(const TGridRow& row, std::uint64_t count) {
  if (row.SampleCount == 0) return kNoValue;
  return std::to_string(count);
}

std::string CellText(const TGridRow& row, int col) {
  switch (col) {
    case colIdx: return std::to_string(row.IfIndex);
    case colName: return row.DisplayName;
    case colDescription: return row.Description;
    case colIpAddresses: return row.IpText;
    // Status, speed, counter width and the identity columns show a value even before the first
    // sample.
    case colStatus: return monitor::OperStatusText(row.OperStatus);
    case colSpeed: return monitor::FormatSpeed(row.SpeedBps);
    case colIn: return FormatRateCell(row, row.InBps);
    case colOut: return FormatRateCell(row, row.OutBps);
    case colInPct: return FormatPctCell(row, row.InPct);
    case colOutPct: return FormatPctCell(row, row.OutPct);
    case colPeakIn: return FormatRateCell(row, row.PeakIn);
    case colPeakOut: return FormatRateCell(row, row.PeakOut);
    case colAvgIn: return FormatRateCell(row, row.AvgIn);
    case colAvgOut: return FormatRateCell(row, row.AvgOut);
    case colErrIn: return FormatCountCell(row, row.InErrDelta);
    case colErrOut: return FormatCountCell(row, row.OutErrDelta);
    case colCounter: return row.Use64 ? "64 bit" : "32 bit";
    default: return {};
  }
}

std::optional<double> BarPercent(const TGridRow& row, int col) {
  if (col != colInPct && col != colOutPct) return std::nullopt;
  // Uses the same two conditions as FormatPctCell, so a bar appears exactly where the cell shows a
  // number.
  if (row.SpeedBps == 0 || row.SampleCount == 0) return std::nullopt;
  return col == colInPct ? row.InPct : row.OutPct;
}

}  // namespace velorin::app

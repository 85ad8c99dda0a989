/*
 * Tests how a grid row built by MakeGridRow from a port is shown. It checks CellText for each
 * column under a decimal comma and a decimal point, the dash and question mark for missing data,
 * and BarPercent, which gives a bar length only in the two percent columns. ScopedFormatSettings
 * sets the decimal separator for its scope and restores the previous one when it ends. The comma
 * block in each loop step therefore closes before the point setting begins.
 */
#include "app/grid/grid_cells.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/grid/grid_columns.h"
#include "tests/app/support/grid_test_ports.h"
#include "tests/monitor/format_settings_guard.h"

namespace velorin::app {
namespace {

using monitor::testing::ScopedFormatSettings;
using testing::MakePort;

// A port with a sample: 1 Gbit/s interface, in 1.05 Gbit/s (105 %), out 1500 bit/s.
std::unique_ptr<monitor::TPortInfo> BusyPort() {
  // In: 1,050,400,000 against 1 Gbit/s is 105.04 %, shown as 105,0 %. Out: 1500 bit/s is 0.00015
  // %, shown as 0,0 %. OutErrDelta is the largest uint64 value, so its cell must print all 20
  // digits.
  auto port = MakePort({.IfIndex = 10101, .Name = "Gi0/1", .Descr = "GigabitEthernet0/1",
                        .Alias = "Uplink", .Ips = {"10.0.0.1/24", "fe80::1/64"}, .OperStatus = 1,
                        .SpeedBps = 1'000'000'000});
  testing::SetRates(*port, 1'050'400'000.0, 1500.0);
  port->PeakIn = 2'000'000'000.0;
  // The averages divide by SampleCount: 1,000,000 / 2 = 500,000 bit/s, shown as 500,0 kbit/s, and
  // 3000 / 2 = 1500, shown as 1,5 kbit/s.
  port->SumOut = 3000.0;  // two samples: averages are SumX / 2
  port->SumIn = 1'000'000.0;
  port->SampleCount = 2;
  port->InErrDelta = 123;
  port->OutErrDelta = 18'446'744'073'709'551'615u;
  port->Use64 = true;
  return port;
}

struct CellCase {
  int col;
  const char* comma;
  const char* point;
};

TEST(GridCells, RowOfAPortWithSamples) {
  const TGridRow row = MakeGridRow(*BusyPort());
  // kGridColumnCount lies one past the last column and must give an empty text.
  const std::vector<CellCase> cases = {
      {colIdx, "10101", "10101"},
      {colName, "Gi0/1", "Gi0/1"},
      {colDescription, "Uplink", "Uplink"},
      {colIpAddresses, "10.0.0.1/24, fe80::1/64", "10.0.0.1/24, fe80::1/64"},
      {colStatus, "up", "up"},
      {colSpeed, "1 Gbit/s", "1 Gbit/s"},
      {colIn, "1,05 Gbit/s", "1.05 Gbit/s"},
      {colOut, "1,5 kbit/s", "1.5 kbit/s"},
      {colInPct, "105,0 %", "105.0 %"},  // not limited to 100
      {colOutPct, "0,0 %", "0.0 %"},
      {colPeakIn, "2,00 Gbit/s", "2.00 Gbit/s"},
      {colPeakOut, "1,5 kbit/s", "1.5 kbit/s"},
      {colAvgIn, "500,0 kbit/s", "500.0 kbit/s"},
      {colAvgOut, "1,5 kbit/s", "1.5 kbit/s"},
      {colErrIn, "123", "123"},
      {colErrOut, "18446744073709551615", "18446744073709551615"},
      {colCounter, "64 bit", "64 bit"},
      {kGridColumnCount, "", ""},
  };
  for (const CellCase& c : cases) {
    {
      ScopedFormatSettings german(",");
      EXPECT_EQ(CellText(row, c.col), c.comma) << "col " << c.col;
    }
    ScopedFormatSettings english(".");
    EXPECT_EQ(CellText(row, c.col), c.point) << "col " << c.col;
  }
}

// After ResetStats every column from colIn to colErrOut shows a dash; the loop relies on those
// columns being contiguous in the enum. Speed still shows, status 0 shows '?', and Use64 false
// shows 32 bit.
TEST(GridCells, StatisticsShowADashUntilTheFirstSample) {
  auto port = BusyPort();
  port->ResetStats();
  port->OperStatus = 0;
  port->Use64 = false;
  const TGridRow row = MakeGridRow(*port);
  for (int col = colIn; col <= colErrOut; ++col) EXPECT_EQ(CellText(row, col), "-") << "col " << col;
  EXPECT_EQ(CellText(row, colStatus), "?");
  EXPECT_EQ(CellText(row, colSpeed), "1 Gbit/s");
  EXPECT_EQ(CellText(row, colCounter), "32 bit");
}

// Without a speed, the speed and percent cells show a dash while the rate cells still show values.
TEST(GridCells, PercentNeedsASpeedAndASample) {
  ScopedFormatSettings english(".");
  auto port = BusyPort();
  port->SpeedBps = 0;
  const TGridRow row = MakeGridRow(*port);
  EXPECT_EQ(CellText(row, colInPct), "-");
  EXPECT_EQ(CellText(row, colOutPct), "-");
  EXPECT_EQ(CellText(row, colSpeed), "-");
  EXPECT_EQ(CellText(row, colIn), "1.05 Gbit/s");  // rates do not need a speed
}

struct BarCase {
  const char* what;
  std::uint64_t speed;
  std::int64_t samples;
  int col;
  std::optional<double> expected;
};

// Bar lengths: 600 / 1000 bit/s gives 60, and 2500 / 1000 gives 250, because BarPercent does not
// clamp. No speed, no sample, a rate column or a column outside the grid each give std::nullopt.
TEST(GridCells, BarOnlyInThePercentColumnsWithSpeedAndSample) {
  const std::vector<BarCase> cases = {
      {"in %", 1000, 1, colInPct, 60.0},
      {"out %", 1000, 1, colOutPct, 250.0},  // unclamped: the rectangle limits it
      {"no speed", 0, 1, colInPct, std::nullopt},
      {"no sample", 1000, 0, colOutPct, std::nullopt},
      {"rate column", 1000, 1, colIn, std::nullopt},
      {"outside", 1000, 1, -1, std::nullopt},
  };
  for (const BarCase& c : cases) {
    // A default-constructed port; only speed, rates and sample count are set for each case.
    monitor::TPortInfo port;
    port.SpeedBps = c.speed;
    port.InBps = 600;
    port.OutBps = 2500;
    port.SampleCount = c.samples;
    EXPECT_EQ(BarPercent(MakeGridRow(port), c.col), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace velorin::app

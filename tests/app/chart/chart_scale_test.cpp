/*
 * Checks the pure scaling helpers behind the traffic chart: NiceCeil's rounding up to a 1, 2 or 5
 * step, ChartMax's choice of the axis top from the history or the port speed, ChartPlotRect's
 * margins and minimum size, and TChartPlot's mapping of sample indices and rates to pixels. Each
 * case is a table row, with its input streamed into the failure message.
 */
#include "app/chart/chart_scale.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/app/support/grid_test_ports.h"

namespace velorin::app {
namespace {

struct NiceCase {
  double x;
  double expected;
};

TEST(NiceCeil, NextOneTwoOrFiveTimesAPowerOfTen) {
  // 1001 and 1050 both round up to 2000, 5.01 becomes 10, 999.6 becomes 1000, and zero or negative
  // input gives 1.
  const std::vector<NiceCase> cases = {
      {0, 1},         {-5, 1},       {1, 1},          {1000, 1000},     {1001, 2000},
      {1050, 2000},   {999.6, 1000}, {2, 2},          {2.5, 5},         {5, 5},
      {5.01, 10},     {0.03, 0.05},  {997'500'000, 1e9}, {1.05e11, 2e11}, {3e-7, 5e-7},
  };
  for (const NiceCase& c : cases) EXPECT_DOUBLE_EQ(NiceCeil(c.x), c.expected) << c.x;
}

struct MaxCase {
  const char* what;
  double highest;  // the highest sample, In or Out
  std::uint64_t speed;
  bool scale;
  double expected;
};

TEST(ChartMax, FromSamplesOrSpeedNeverBelow1000) {
  // With the switch on and a nonzero speed, the top is the speed even when a burst exceeds it;
  // otherwise it follows the highest sample, where 1000 is pushed to 2000 but 952 stays at 1000,
  // and it never falls below 1000.
  const std::vector<MaxCase> cases = {
      {"all samples 0", 0, 0, false, 1000},
      {"950 Mbit/s", 950'000'000, 0, false, 1e9},
      {"1000 gets headroom", 1000, 0, false, 2000},
      {"952 fits 1000", 952, 0, false, 1000},
      {"speed exactly", 40'000'000, 100'000'000, true, 1e8},
      {"burst above the speed", 150'000'000, 100'000'000, true, 1e8},
      {"switch on without a speed", 40'000'000, 0, true, 5e7},
      {"switch off ignores the speed", 40'000'000, 100'000'000, false, 5e7},
      {"speed below 1000", 10, 500, true, 1000},
  };
  for (const MaxCase& c : cases) {
    // Each case runs twice, with the highest sample on the In side and then on the Out side, so
    // both directions must feed the maximum.
    for (bool highestIsOut : {false, true}) {
      monitor::TPortInfo port;
      port.SpeedBps = c.speed;
      // The three filled samples lie below the case's value, so the appended sample is the only
      // one that reaches it.
      testing::FillHistory(port, 3, c.highest / 4, c.highest / 8);
      port.History.Append({{}, highestIsOut ? 0 : c.highest, highestIsOut ? c.highest : 0}, 100);
      EXPECT_DOUBLE_EQ(ChartMax(port, c.scale), c.expected) << c.what << " out=" << highestIsOut;
    }
  }
}

TEST(ChartPlot, PlotAreaAndItsMinimumSize) {
  // A 1320 wide chart minus the left margin of 92 and the plot of 1212 leaves 16 on the right; 270
  // high minus the top 30 and the plot 216 leaves 24 below.
  EXPECT_EQ(ChartPlotRect(QSizeF(1320, 270)), QRectF(92, 30, 1212, 216));
  EXPECT_TRUE(IsPlotLargeEnough(ChartPlotRect(QSizeF(168, 94))));  // exactly 60 x 40
  EXPECT_FALSE(IsPlotLargeEnough(ChartPlotRect(QSizeF(167, 94))));
  EXPECT_FALSE(IsPlotLargeEnough(ChartPlotRect(QSizeF(168, 93))));
  EXPECT_FALSE(IsPlotLargeEnough(ChartPlotRect(QSizeF(0, 0))));
}

TEST(ChartPlot, SamplesSpreadEvenlyAndClampedToTheTop) {
  // 60 pixels over three samples puts each index 30 further right; 40 rows for 2000 put 500 a
  // quarter up at y 60, and anything above the top stays on y 30.
  const TChartPlot plot{QRectF(92, 30, 60, 40), 3, 2000};
  EXPECT_FLOAT_EQ(plot.ChartX(0), 92);
  EXPECT_FLOAT_EQ(plot.ChartX(1), 122);
  EXPECT_FLOAT_EQ(plot.ChartX(2), 152);
  EXPECT_FLOAT_EQ(plot.ChartY(0), 70);
  EXPECT_FLOAT_EQ(plot.ChartY(500), 60);
  EXPECT_FLOAT_EQ(plot.ChartY(2000), 30);
  EXPECT_FLOAT_EQ(plot.ChartY(1e12), 30);
}

}  // namespace
}  // namespace velorin::app

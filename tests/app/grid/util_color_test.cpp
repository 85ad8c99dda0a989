/*
 * Checks utilisation colouring. UtilColor picks the good, amber or red colour for a percentage
 * against the warn and alarm thresholds, which ScopedUtilThresholds sets for one scope.
 * UtilBarRect turns a cell rectangle and a percentage into the bar rectangle, or into nothing when
 * the bar would be under a pixel wide.
 */
#include "app/grid/util_color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "app/theme/app_theme.h"
#include "tests/app/support/grid_test_ports.h"

namespace velorin::app {
namespace {

struct ColorCase {
  int warn;
  int alarm;
  double pct;
  TAlphaColor expected;
};

// The thresholds apply from their exact value on (49.99 is good, 50.0 is amber). A negative
// percentage counts as good, and when warn equals alarm the value is red.
TEST(UtilColor, ThresholdsAsFloatingPoint) {
  const TAlphaColor good = GoodColor();
  const std::vector<ColorCase> cases = {
      {50, 80, 0.0, good},         {50, 80, 49.99, good},      {50, 80, 50.0, kUtilAmber},
      {50, 80, 79.99, kUtilAmber}, {50, 80, 80.0, kUtilRed},   {50, 80, 105.04, kUtilRed},
      {50, 80, -3.0, good},        {60, 90, 59.999, good},     {60, 90, 60.0, kUtilAmber},
      {60, 90, 89.5, kUtilAmber},  {60, 90, 90.0, kUtilRed},   {70, 70, 70.0, kUtilRed},
  };
  for (const ColorCase& c : cases) {
    testing::ScopedUtilThresholds thresholds(c.warn, c.alarm);
    EXPECT_EQ(UtilColor(c.pct), c.expected) << c.pct << " with " << c.warn << "/" << c.alarm;
  }
}

// Holds only while no ScopedUtilThresholds is alive.
TEST(UtilColor, StartsAtFiftyAndEighty) {
  EXPECT_EQ(UtilWarnPct(), 50);
  EXPECT_EQ(UtilAlarmPct(), 80);
}

struct BarRectCase {
  double pct;
  std::optional<double> width;
};

TEST(UtilBarRect, InsetCutToThePercentage) {
  // A cell 80 wide leaves 76 inside: a bar from 1/76 = 1.3158 % on.
  const QRectF cell(100, 20, 80, 24);
  // Worked: 50 % of the 76 inner pixels is 38. Anything from 100 % up fills all 76. 1.31 % gives
  // 0.9956 pixels, so no bar. Zero, negative and NaN give no bar.
  const std::vector<BarRectCase> cases = {
      {50.0, 38.0},      {105.04, 76.0},     {100.0, 76.0},       {1.32, 76 * 0.0132},
      {1.31, std::nullopt}, {0.0, std::nullopt}, {-5.0, std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
  };
  for (const BarRectCase& c : cases) {
    const std::optional<QRectF> bar = UtilBarRect(cell, c.pct);
    ASSERT_EQ(bar.has_value(), c.width.has_value()) << c.pct;
    if (!bar) continue;
    // The bar starts 2 pixels inside the cell and sits 3 pixels from top and bottom, so a 24 pixel
    // cell gives a height of 18.
    EXPECT_DOUBLE_EQ(bar->left(), 102.0) << c.pct;
    EXPECT_DOUBLE_EQ(bar->top(), 23.0) << c.pct;
    EXPECT_DOUBLE_EQ(bar->height(), 18.0) << c.pct;
    EXPECT_NEAR(bar->width(), *c.width, 1e-9) << c.pct;
  }
}

}  // namespace
}  // namespace velorin::app

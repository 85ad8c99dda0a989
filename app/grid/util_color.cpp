/*
 * Holds the process-wide warning and alarm thresholds and turns a percentage into the bar's colour
 * and into an inset rectangle scaled to that percentage.
 */
#include "app/grid/util_color.h"

#include <algorithm>

#include "app/theme/app_theme.h"

namespace velorin::app {

namespace {

// Main thread only, like the options they come from.
int g_utilWarnPct = 50;
int g_utilAlarmPct = 80;

constexpr double kBarInsetX = 2.0;
constexpr double kBarInsetY = 3.0;
constexpr double kMinBarWidth = 1.0;

}  // namespace

int UtilWarnPct() { return g_utilWarnPct; }
int UtilAlarmPct() { return g_utilAlarmPct; }
void SetUtilWarnPct(int pct) { g_utilWarnPct = pct; }
void SetUtilAlarmPct(int pct) { g_utilAlarmPct = pct; }

TAlphaColor UtilColor(double pct) {
  // The comparisons are strict: with 50 and 80, a value of 49.9 gets the good colour, 50 gets
  // amber and 80 gets red.
  if (pct < static_cast<double>(g_utilWarnPct)) return GoodColor();
  if (pct < static_cast<double>(g_utilAlarmPct)) return kUtilAmber;
  return kUtilRed;
}

std::optional<QRectF> UtilBarRect(const QRectF& cell, double pct) {
  QRectF bar = cell.adjusted(kBarInsetX, kBarInsetY, -kBarInsetX, -kBarInsetY);
  // Example: a cell 100 wide is 96 wide after the insets; pct 50 makes the bar 48 wide, and pct
  // 150 is held at 96.
  const double fraction = std::clamp(pct, 0.0, 100.0) / 100.0;
  bar.setWidth(bar.width() * fraction);
  // The negated comparison also rejects a NaN width, which a NaN pct passes through clamp.
  if (!(bar.width() >= kMinBarWidth)) return std::nullopt;
  return bar;
}

}  // namespace velorin::app

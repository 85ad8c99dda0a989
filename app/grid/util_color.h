#pragma once
// The utilisation bar behind the grid's percentage cells: its colour thresholds, colour and
// rectangle.

#include <QRectF>

#include <optional>

#include "app/theme/hsl_color.h"

namespace velorin::app {

inline constexpr TAlphaColor kUtilAmber = 0xFFE0A000;
inline constexpr TAlphaColor kUtilRed = 0xFFD03030;
inline constexpr double kUtilBarOpacity = 0.45;
inline constexpr double kUtilBarRadius = 2.0;

// Process-wide thresholds in percent (initially 50 and 80), copied from the options by the main
// window whenever they change. Main thread only.
int UtilWarnPct();
int UtilAlarmPct();
void SetUtilWarnPct(int pct);
void SetUtilAlarmPct(int pct);

// GoodColor of the installed skin below UtilWarnPct, amber below UtilAlarmPct, red from there.
TAlphaColor UtilColor(double pct);

// The bar for a cell: the cell moved inwards by 2 left and right and 3 top and bottom, then cut
// to pct (limited to 0..100) of that width. Nothing when it would be less than 1 wide.
std::optional<QRectF> UtilBarRect(const QRectF& cell, double pct);

}  // namespace velorin::app

/*
 * Maps a chart's size to its plot rectangle and a port's history or speed to the top of the value
 * axis, which TChartPlot then uses to place sample indices and values inside that rectangle.
 */
#include "app/chart/chart_scale.h"

#include <algorithm>
#include <cmath>

namespace velorin::app {

namespace {
constexpr double kPlotLeft = 92, kPlotTop = 30, kPlotRightGap = 16, kPlotBottomGap = 24;
constexpr double kMinPlotWidth = 60, kMinPlotHeight = 40;
constexpr double kHeadroom = 1.05;
}  // namespace

double NiceCeil(double x) {
  // The negated test also sends NaN to 1.
  if (!(x > 0)) return 1.0;
  // With x = 3400, p = 1000 and m = 3.4, so the result is 5000; x = 1000 gives m = 1 and stays
  // 1000.
  const double p = std::pow(10.0, std::floor(std::log10(x)));
  const double m = x / p;
  double factor = 10.0;
  if (m <= 1) factor = 1.0;
  else if (m <= 2) factor = 2.0;
  else if (m <= 5) factor = 5.0;
  return factor * p;
}

double ChartMax(const monitor::TPortInfo& port, bool scaleToSpeed) {
  double max = 0.0;
  if (scaleToSpeed && port.SpeedBps != 0) {
    max = static_cast<double>(port.SpeedBps);
  } else {
    double highest = 0.0;
    for (const monitor::TTrafficSample& s : port.History) highest = std::max({highest, s.InBps, s.OutBps});
    // A highest sample of 960 becomes 1008 with headroom, which rounds up to 2000.
    max = NiceCeil(kHeadroom * highest);
  }
  return max < kMinChartMax ? kMinChartMax : max;
}

QRectF ChartPlotRect(QSizeF size) {
  return QRectF(QPointF(kPlotLeft, kPlotTop),
                QPointF(size.width() - kPlotRightGap, size.height() - kPlotBottomGap));
}

bool IsPlotLargeEnough(const QRectF& plot) {
  return plot.width() >= kMinPlotWidth && plot.height() >= kMinPlotHeight;
}

float TChartPlot::ChartX(int i) const {
  // Index 0 lands on the left edge and n - 1 on the right edge.
  return static_cast<float>(P.left() + i * P.width() / (n - 1));
}

float TChartPlot::ChartY(double v) const {
  // Only the top is clamped here; a negative value lands below the bottom edge.
  return static_cast<float>(std::max(P.bottom() - v / Max * P.height(), P.top()));
}

}  // namespace velorin::app

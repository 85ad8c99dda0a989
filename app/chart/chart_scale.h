#pragma once
// Geometry and value scale of the history chart.

#include <QRectF>
#include <QSizeF>

#include "monitor/port_info.h"

namespace velorin::app {

// The value axis never ends below this (bit/s), so an idle port still gets a readable scale.
inline constexpr double kMinChartMax = 1000.0;

// The smallest of 1, 2, 5 and 10 times the largest power of ten not above x that is not less
// than x; 1 for x not above 0.
double NiceCeil(double x);

// The top of the value axis: the port's speed when scaling to it and the port reports one, else
// NiceCeil of 1.05 x the highest In or Out sample of its history; at least kMinChartMax.
double ChartMax(const monitor::TPortInfo& port, bool scaleToSpeed);

// The plot area of a chart of the given size: (92, 30) to (W - 16, H - 24).
QRectF ChartPlotRect(QSizeF size);
// A plot narrower than 60 or lower than 40 is not drawn at all.
bool IsPlotLargeEnough(const QRectF& plot);

// Where the samples go: evenly spread over the plot's width by position (a pause in polling
// leaves no gap), values scaled to Max from the bottom edge.
struct TChartPlot {
  QRectF P;
  int n = 0;         // number of samples; ChartX needs at least 2
  double Max = 1.0;  // at least kMinChartMax in a real chart

  float ChartX(int i) const;
  // A value above Max stays on the top edge.
  float ChartY(double v) const;
};

}  // namespace velorin::app

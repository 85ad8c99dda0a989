#pragma once
// The chart's two series, rasterised here rather than by QPainter.
//
// Qt's path filling and wide-line stroking degrade badly on long zig-zag paths: one series of
// 3,600 noisy samples took over a second. A series is instead rasterised in one pass over its
// segments, which costs O(samples + covered pixels) and looks like the filled and stroked
// paths: the area is filled down from each pixel column's mean height, and the line's coverage
// of each pixel is summed from every segment that passes it. The plot is done in strips of
// kStripWidth columns, so every buffer stays small enough to be reused by the allocator.

#include <QImage>
#include <QRect>

#include <vector>

#include "app/chart/chart_scale.h"
#include "app/theme/hsl_color.h"
#include "monitor/traffic_history.h"

namespace velorin::app {

inline constexpr double kChartAreaOpacity = 0.15;
inline constexpr double kChartLineWidth = 1.5;
inline constexpr int kStripWidth = 64;

// What the area under the curve covers in one pixel column.
struct TSeriesColumn {
  double Width = 0;  // horizontal share of the column under the curve's x range, 0..1
  double SumY = 0;   // integral of the curve's y over that share (mean height = SumY / Width)
};

// A series over some pixel columns of the plot, in device pixels (plot coordinates times the
// scale). Bounds is their pixel rectangle: column i is x = Bounds.left() + i, row j is
// y = Bounds.top() + j.
struct TSeriesColumns {
  QRect Bounds;
  std::vector<TSeriesColumn> Columns;
  std::vector<float> LineCover;  // row by row; may exceed 1 where pieces overlap

  float Cover(int column, int row) const {
    return LineCover[static_cast<std::size_t>(row) * Columns.size() + static_cast<std::size_t>(column)];
  }
};

// The pixel rectangle of the plot in device pixels.
QRect SeriesBounds(const TChartPlot& plot, double scale);

// The plot's pixel columns [firstColumn, endColumn) (counted from the left of SeriesBounds) of
// a series with at least two samples, for a line kChartLineWidth wide; without two samples
// nothing is covered. Values outside the plot are drawn on its edge.
TSeriesColumns SeriesColumns(const TChartPlot& plot, const monitor::TrafficHistory& history, bool isIn,
                             double scale, int firstColumn, int endColumn);
// All of the plot's columns.
TSeriesColumns SeriesColumns(const TChartPlot& plot, const monitor::TrafficHistory& history, bool isIn,
                             double scale);

// Blends one series into `layer` (premultiplied ARGB, pixel (0, 0) at the top left of Bounds):
// the area from the curve down to the plot's bottom at kChartAreaOpacity, then the line.
void BlendSeries(QImage& layer, const TSeriesColumns& columns, double plotBottom, double scale,
                 TAlphaColor color);

}  // namespace velorin::app

#include "app/chart/chart_series.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/chart/chart_paint.h"
#include "tests/app/support/grid_test_ports.h"

namespace velorin::app {
namespace {

monitor::TrafficHistory History(const std::vector<double>& in) {
  monitor::TrafficHistory history;
  for (double v : in) history.Append({{}, v, 0.0}, 1'000'000);
  return history;
}

// Plot 100 x 100 at (10, 20), values 0 to 1000 from bottom (y 120) to top (y 20).
TChartPlot Plot(int n) { return {QRectF(10, 20, 100, 100), n, 1000}; }

// The line's coverage of the rows of one column: total and centre (in plot rows).
struct ColumnInk {
  double Total = 0;
  double Centre = 0;
};

ColumnInk InkOf(const TSeriesColumns& cols, int column) {
  ColumnInk ink;
  for (int row = 0; row < cols.Bounds.height(); ++row) {
    ink.Total += cols.Cover(column, row);
    ink.Centre += cols.Cover(column, row) * (row + 0.5);
  }
  if (ink.Total > 0) ink.Centre /= ink.Total;
  return ink;
}

TEST(SeriesColumns, FlatSeriesCoversEveryColumnAtItsHeight) {
  const auto history = History({250, 250, 250});
  const TSeriesColumns cols = SeriesColumns(Plot(3), history, true, 1.0);
  EXPECT_EQ(cols.Bounds, QRect(10, 20, 100, 100));
  ASSERT_EQ(cols.Columns.size(), 100u);
  for (int c = 0; c < 100; ++c) {
    const TSeriesColumn& col = cols.Columns[static_cast<std::size_t>(c)];
    EXPECT_DOUBLE_EQ(col.Width, 1.0);
    EXPECT_DOUBLE_EQ(col.SumY / col.Width, 95.0);
    // The line, 1.5 wide around y 95 (row 75 of the plot): three quarters of rows 74 and 75.
    EXPECT_FLOAT_EQ(cols.Cover(c, 73), 0.0f);
    EXPECT_FLOAT_EQ(cols.Cover(c, 74), 0.75f);
    EXPECT_FLOAT_EQ(cols.Cover(c, 75), 0.75f);
    EXPECT_FLOAT_EQ(cols.Cover(c, 76), 0.0f);
  }
}

TEST(SeriesColumns, SlopeGivesEachColumnItsMeanAndAStrokeOfTheLineWidth) {
  const auto history = History({0, 1000});  // from (10, 120) to (110, 20): one unit up per column
  const TSeriesColumns cols = SeriesColumns(Plot(2), history, true, 1.0);
  ASSERT_EQ(cols.Columns.size(), 100u);
  for (int c : {3, 37, 96}) {
    const TSeriesColumn& col = cols.Columns[static_cast<std::size_t>(c)];
    EXPECT_NEAR(col.SumY / col.Width, 120 - (c + 0.5), 1e-9) << c;
    // A 45 degree stroke 1.5 wide is 1.5 x sqrt(2) high in each column, centred on the curve.
    const ColumnInk ink = InkOf(cols, c);
    EXPECT_NEAR(ink.Total, 1.5 * std::sqrt(2.0), 1e-3) << c;
    EXPECT_NEAR(ink.Centre, 100 - (c + 0.5), 1e-3) << c;
  }
}

TEST(SeriesColumns, ManySamplesPerColumnKeepTheirExtremes) {
  // 100 columns, 2001 samples alternating 0 and 1000: every column holds ~20 of them.
  std::vector<double> values;
  for (int i = 0; i <= 2000; ++i) values.push_back(i % 2 == 0 ? 0 : 1000);
  const auto history = History(values);
  const TSeriesColumns cols = SeriesColumns(Plot(2001), history, true, 1.0);
  ASSERT_EQ(cols.Columns.size(), 100u);
  for (int c = 0; c < 100; ++c) {
    const TSeriesColumn& col = cols.Columns[static_cast<std::size_t>(c)];
    EXPECT_NEAR(col.Width, 1.0, 1e-9);
    EXPECT_NEAR(col.SumY / col.Width, 70.0, 1.0);  // the mean of a full-height zig-zag
    for (int row = 0; row < 100; ++row) ASSERT_GE(cols.Cover(c, row), 0.99f) << c << "/" << row;
  }
}

TEST(SeriesColumns, DevicePixelsAndPartialColumns) {
  const auto history = History({500, 500});
  const TSeriesColumns doubled = SeriesColumns(Plot(2), history, true, 2.0);
  EXPECT_EQ(doubled.Bounds, QRect(20, 40, 200, 200));
  EXPECT_DOUBLE_EQ(doubled.Columns[7].SumY, 140.0);  // y 70 at scale 2

  const TChartPlot shifted{QRectF(10.5, 20, 99.5, 100), 2, 1000};
  const TSeriesColumns cols = SeriesColumns(shifted, history, true, 1.0);
  ASSERT_EQ(cols.Columns.size(), 100u);
  EXPECT_DOUBLE_EQ(cols.Columns.front().Width, 0.5);
  EXPECT_DOUBLE_EQ(cols.Columns.back().Width, 1.0);

  EXPECT_TRUE(SeriesColumns(Plot(1), History({5}), true, 1.0).Columns[0].Width == 0);
  // Values outside the axis lie on its edges.
  const auto wild = History({-1e300, 1e300, std::nan("")});
  const TSeriesColumns edges = SeriesColumns(Plot(3), wild, true, 1.0);
  EXPECT_NEAR(edges.Columns[0].SumY, 119.0, 1.0);
  EXPECT_NEAR(edges.Columns[99].SumY, 119.0, 1.0);
}

TEST(SeriesColumns, StripsJoinWithoutSeams) {
  // Noise: steep segments whose strokes reach into the neighbouring columns.
  std::vector<double> values;
  for (int i = 0; i < 700; ++i) values.push_back((i * 7919) % 1000);
  const auto history = History(values);
  const TChartPlot plot{QRectF(10, 20, 400, 150), 700, 1000};
  const TSeriesColumns all = SeriesColumns(plot, history, true, 1.0);
  ASSERT_EQ(all.Columns.size(), 400u);
  for (int first = 0; first < 400; first += kStripWidth) {
    const TSeriesColumns strip = SeriesColumns(plot, history, true, 1.0, first, first + kStripWidth);
    ASSERT_EQ(strip.Bounds, QRect(10 + first, 20, std::min(kStripWidth, 400 - first), 150));
    for (int c = 0; c < strip.Bounds.width(); ++c) {
      const auto i = static_cast<std::size_t>(first + c);
      ASSERT_NEAR(strip.Columns[static_cast<std::size_t>(c)].Width, all.Columns[i].Width, 1e-9) << first + c;
      ASSERT_NEAR(strip.Columns[static_cast<std::size_t>(c)].SumY, all.Columns[i].SumY, 1e-6) << first + c;
      for (int row = 0; row < 150; ++row)
        ASSERT_NEAR(strip.Cover(c, row), all.Cover(first + c, row), 1e-4) << first + c << "/" << row;
    }
  }
}

// What a series painted with Qt's own paths looks like (area filled at 0.15, line stroked 1.5
// wide), to hold the column rendering against.
void PaintWithPaths(QPainter& p, const TChartPlot& plot, const monitor::TrafficHistory& history, QColor color) {
  QPainterPath line, area;
  for (int i = 0; i < plot.n; ++i) {
    const QPointF pt(plot.ChartX(i), plot.ChartY(history[static_cast<std::size_t>(i)].InBps));
    if (i == 0) {
      line.moveTo(pt);
      area.moveTo(pt.x(), plot.P.bottom());
    }
    if (i > 0) line.lineTo(pt);
    area.lineTo(pt);
  }
  area.lineTo(plot.ChartX(plot.n - 1), plot.P.bottom());
  area.closeSubpath();
  p.setRenderHint(QPainter::Antialiasing);
  p.setClipRect(plot.P);
  p.setOpacity(kChartAreaOpacity);
  p.fillPath(area, color);
  p.setOpacity(1);
  p.strokePath(line, QPen(color, kChartLineWidth));
}

TEST(SeriesColumns, LooksLikeQtsStrokedAndFilledPaths) {
  // A smooth series (where Qt's paths are quick) with some steep steps.
  std::vector<double> values;
  for (int i = 0; i < 300; ++i) values.push_back(500 + 300 * std::sin(i / 9.0) + (i % 50 < 3 ? 150 : 0));
  const auto history = History(values);
  const TChartPlot plot{QRectF(10, 20, 400, 150), 300, 1000};
  const TAlphaColor color = 0xFF2E9E44;

  QImage ours(420, 190, QImage::Format_ARGB32_Premultiplied);
  ours.fill(Qt::white);
  QImage layer(SeriesBounds(plot, 1.0).size(), QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  DrawSeries(layer, plot, history, true, color, 1.0, 0, layer.width());
  QPainter(&ours).drawImage(SeriesBounds(plot, 1.0).topLeft(), layer);

  QImage reference(420, 190, QImage::Format_ARGB32_Premultiplied);
  reference.fill(Qt::white);
  {
    QPainter painter(&reference);
    PaintWithPaths(painter, plot, history, QColor::fromRgba(color));
  }

  long total = 0;
  int strong = 0;
  for (int y = 0; y < ours.height(); ++y) {
    for (int x = 0; x < ours.width(); ++x) {
      const QRgb a = ours.pixel(x, y), b = reference.pixel(x, y);
      const int d = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
      total += d;
      strong += d > 150 ? 1 : 0;  // a line pixel present in one and missing in the other
    }
  }
  const double pixels = ours.width() * ours.height();
  EXPECT_LT(total / pixels, 1.0) << total / pixels;
  EXPECT_LT(strong / pixels, 0.0005) << strong;
}

}  // namespace
}  // namespace velorin::app

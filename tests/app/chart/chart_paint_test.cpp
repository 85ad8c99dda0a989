#include "app/chart/chart_paint.h"

#include <QImage>
#include <QPainter>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/theme/app_theme.h"
#include "app/chart/chart_texts.h"
#include "app/chart/history_chart.h"
#include "tests/app/support/grid_test_ports.h"
#include "tests/monitor/format_settings_guard.h"

namespace velorin::app {
namespace {

using monitor::testing::ScopedFormatSettings;
using testing::FillHistory;
using testing::MakePort;

// Distinct colours, so each element can be told apart in the image.
constexpr TChartColors kColors{0xFFFFFFFF, 0xFFD8D8D8, 0xFF808080, 0xFF404040,
                               0xFF101010, 0xFF909090, 0xFF00B000, 0xFF0000E0};

QImage Render(QSize size, const TChartInput& input) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::magenta);  // anything the chart leaves unpainted shows
  QPainter painter(&image);
  PaintChart(painter, QSizeF(size), input);
  return image;
}

int Distance(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

bool IsColoured(QRgb p) {
  const int hi = std::max({qRed(p), qGreen(p), qBlue(p)});
  const int lo = std::min({qRed(p), qGreen(p), qBlue(p)});
  return hi - lo > 24;
}

// `fg` at `opacity` over `bg`.
QRgb Over(QRgb bg, TAlphaColor fg, double opacity) {
  const auto mix = [opacity](int b, int f) { return static_cast<int>(b * (1 - opacity) + f * opacity + 0.5); };
  return qRgb(mix(qRed(bg), RedOf(fg)), mix(qGreen(bg), GreenOf(fg)), mix(qBlue(bg), BlueOf(fg)));
}

// Pixels of `rect` that satisfy `pred`.
template <typename Pred>
int CountPixels(const QImage& image, const QRect& rect, Pred pred) {
  int n = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) n += pred(image.pixel(x, y)) ? 1 : 0;
  return n;
}

// The row of column x between top and bottom whose pixel is nearest to `color`.
int NearestRow(const QImage& image, int x, TAlphaColor color, int top, int bottom) {
  int best = top;
  for (int y = top; y <= bottom; ++y)
    if (Distance(image.pixel(x, y), color) < Distance(image.pixel(x, best), color)) best = y;
  return best;
}

// A 100 Mbit/s port with `n` samples of 40 Mbit/s in and 10 Mbit/s out.
std::unique_ptr<monitor::TPortInfo> PortWithSamples(int n, double in = 40e6, double out = 10e6) {
  auto port = MakePort({.IfIndex = 7, .Name = "Gi0/7", .SpeedBps = 100'000'000});
  FillHistory(*port, n, in, out);
  port->InBps = in;
  port->OutBps = out;
  return port;
}

bool HasText(const TChartLayout& layout, const std::string& utf8) {
  return std::any_of(layout.Texts.begin(), layout.Texts.end(),
                     [&](const TChartText& t) { return t.Text == QString::fromStdString(utf8); });
}

TEST(ChartPaint, PlotOfExactly60By40IsDrawnOneLessLeavesOnlyTheBackground) {
  const auto port = PortWithSamples(5);
  const QImage full = Render(QSize(168, 94), {port.get(), false, kColors});
  EXPECT_EQ(full.pixel(92, 34), kColors.Frame);   // left edge of the plot
  EXPECT_EQ(full.pixel(152, 34), kColors.Frame);  // right edge
  EXPECT_EQ(full.pixel(120, 30), kColors.Frame);  // top edge
  for (const QSize size : {QSize(167, 94), QSize(168, 93), QSize(10, 10)}) {
    const QImage image = Render(size, {port.get(), false, kColors});
    EXPECT_EQ(CountPixels(image, image.rect(), [](QRgb p) { return p != kColors.Back; }), 0)
        << size.width() << "x" << size.height();
  }
}

TEST(ChartPaint, WithoutSelectionOnlyTheHintIsDrawn) {
  const QImage image = Render(QSize(600, 270), {nullptr, false, kColors});
  const QRect band(0, 135 - 12, 600, 24);  // the centred line of text
  EXPECT_GT(CountPixels(image, band, [](QRgb p) { return p != kColors.Back; }), 50);
  EXPECT_EQ(CountPixels(image, QRect(0, 0, 600, 135 - 12), [](QRgb p) { return p != kColors.Back; }), 0);
  EXPECT_EQ(CountPixels(image, QRect(0, 135 + 12, 600, 135 - 12), [](QRgb p) { return p != kColors.Back; }), 0);

  const TChartLayout layout = BuildChartLayout(QSizeF(600, 270), {nullptr, false, kColors});
  EXPECT_FALSE(layout.ShowsPlot);
  ASSERT_EQ(layout.Texts.size(), 1u);
  EXPECT_EQ(layout.Texts[0].Text, QString::fromUtf8(kChartSelectHint));
  EXPECT_EQ(layout.Texts[0].Box, QRectF(0, 0, 600, 270));
}

TEST(ChartPaint, FewerThanTwoSamplesShowTheAxesAndTheWaitingHint) {
  for (int n : {0, 1}) {
    const auto port = PortWithSamples(n);
    const QImage image = Render(QSize(600, 270), {port.get(), false, kColors});
    EXPECT_EQ(image.pixel(92, 100), kColors.Frame) << n;
    EXPECT_EQ(image.pixel(150, 138), kColors.Grid) << n;  // the middle grid line, left of the hint
    // No series: nothing coloured inside the plot.
    EXPECT_EQ(CountPixels(image, QRect(93, 31, 491, 215), IsColoured), 0) << n;
    // The coloured legend above it is there.
    EXPECT_GT(CountPixels(image, QRect(300, 4, 284, 22), IsColoured), 20) << n;

    const TChartLayout layout = BuildChartLayout(QSizeF(600, 270), {port.get(), false, kColors});
    EXPECT_TRUE(layout.ShowsPlot);
    EXPECT_FALSE(layout.ShowsSeries);
    ASSERT_FALSE(layout.Texts.empty());
    EXPECT_EQ(layout.Texts.back().Text, QString::fromUtf8(kChartWaitHint));
    EXPECT_EQ(layout.Texts.back().Box, layout.Plot.P);
    EXPECT_FALSE(HasText(layout, SampleCountText(n))) << n;
  }
}

struct ScaleCase {
  bool scale;
  double in, out;
  double inY, outY;  // expected line heights in the 600 x 270 chart (plot 30 to 246)
};

TEST(ChartPaint, SeriesLinesAndAreasFollowTheScale) {
  const std::vector<ScaleCase> cases = {
      {false, 40e6, 10e6, 246 - 0.8 * 216, 246 - 0.2 * 216},  // Max = NiceCeil(42 M) = 50 M
      {true, 40e6, 10e6, 246 - 0.4 * 216, 246 - 0.1 * 216},   // Max = the speed, 100 M
      {true, 150e6, 10e6, 30, 246 - 0.1 * 216},               // a burst above the speed: top edge
  };
  for (const ScaleCase& c : cases) {
    const auto port = PortWithSamples(10, c.in, c.out);
    const QImage image = Render(QSize(600, 270), {port.get(), c.scale, kColors});
    const int x = 301;
    const int inRow = NearestRow(image, x, kColors.In, 30, 246);
    const int outRow = NearestRow(image, x, kColors.Out, 30, 246);
    EXPECT_NEAR(inRow + 0.5, c.inY, 1.5) << "scale=" << c.scale << " in=" << c.in;
    EXPECT_NEAR(outRow + 0.5, c.outY, 1.5) << "scale=" << c.scale;
    EXPECT_LE(Distance(image.pixel(x, inRow), kColors.In), 90);  // a line is there, not just a tint

    // The In area alone between the lines; both areas, Out over In, below the Out line.
    const int between = (inRow + outRow) / 2 + 3;
    EXPECT_LE(Distance(image.pixel(x, between), Over(kColors.Back, kColors.In, kChartAreaOpacity)), 4)
        << "scale=" << c.scale;
    const QRgb both = Over(Over(kColors.Back, kColors.In, kChartAreaOpacity), kColors.Out, kChartAreaOpacity);
    EXPECT_LE(Distance(image.pixel(x, outRow + 8), both), 4) << "scale=" << c.scale;
    if (inRow > 40) {
      EXPECT_EQ(image.pixel(x, 35), kColors.Back);  // above the line nothing is filled
    }
  }
}

TEST(ChartPaint, HighDpiDrawsTheSeriesAtDeviceResolution) {
  const auto port = PortWithSamples(10);
  QImage image(1200, 540, QImage::Format_RGB32);
  image.setDevicePixelRatio(2);
  image.fill(Qt::magenta);
  {
    QPainter painter(&image);
    PaintChart(painter, QSizeF(600, 270), {port.get(), false, kColors});
  }
  // In at 246 - 0.8 x 216 = 73.2, Out at 202.8 (units), twice that in device pixels; the line
  // stays 1.5 units, 3 device pixels, thick.
  EXPECT_NEAR(NearestRow(image, 602, kColors.In, 60, 492) + 0.5, 2 * 73.2, 1.5);
  EXPECT_NEAR(NearestRow(image, 602, kColors.Out, 60, 492) + 0.5, 2 * 202.8, 1.5);
  int solid = 0;
  for (int y = 138; y < 156; ++y) solid += Distance(image.pixel(602, y), kColors.In) <= 90 ? 1 : 0;
  EXPECT_EQ(solid, 3);
}

TEST(ChartPaint, AxisLabelsUseTheDecimalSeparatorInForce) {
  const auto port = PortWithSamples(3, 0, 0);  // all samples 0: the axis ends at 1000
  for (const std::string sep : {",", "."}) {
    ScopedFormatSettings settings(sep);
    const TChartLayout layout = BuildChartLayout(QSizeF(600, 270), {port.get(), false, kColors});
    const std::vector<std::string> labels = {"0 bit/s", "250 bit/s", "500 bit/s", "750 bit/s", "1" + sep + "0 kbit/s"};
    ASSERT_GE(layout.Texts.size(), labels.size());
    for (std::size_t k = 0; k < labels.size(); ++k) {
      const double y = 246 - static_cast<double>(k) * 54;
      EXPECT_EQ(layout.Texts[k].Text, QString::fromStdString(labels[k])) << sep << k;
      EXPECT_EQ(layout.Texts[k].Box, QRectF(0, y - 9, 86, 18)) << k;
      EXPECT_EQ(layout.Texts[k].Flags, int(Qt::AlignRight | Qt::AlignVCenter));
      EXPECT_EQ(layout.GridLines[k], QLineF(92, y, 584, y)) << k;
    }
  }
  // The labels are painted, right-aligned against the plot.
  const QImage image = Render(QSize(600, 270), {port.get(), false, kColors});
  EXPECT_GT(CountPixels(image, QRect(40, 30 - 8, 46, 16), [](QRgb p) { return p != kColors.Back; }), 10);
  EXPECT_EQ(CountPixels(image, QRect(0, 30 - 8, 10, 16), [](QRgb p) { return p != kColors.Back; }), 0);
}

TEST(ChartPaint, TitleLegendAndTimeAxis) {
  ScopedFormatSettings settings(".", ":");
  auto port = PortWithSamples(4);
  port->PeakIn = 50e6;
  const TChartLayout layout = BuildChartLayout(QSizeF(1000, 270), {port.get(), false, kColors});
  ASSERT_TRUE(layout.ShowsSeries);
  // Texts: 5 labels, title, Out legend, In legend, first time, last time, sample count.
  ASSERT_EQ(layout.Texts.size(), 11u);
  const TChartText& title = layout.Texts[5];
  EXPECT_EQ(title.Text, "Gi0/7   (Index 7, 100 Mbit/s)");
  EXPECT_EQ(title.Box, QRectF(92, 4, 1000 - 436 - 92, 22));
  EXPECT_TRUE(title.Bold);
  const TChartText& out = layout.Texts[6];
  const TChartText& in = layout.Texts[7];
  EXPECT_EQ(out.Text, "Out: 10.00 Mbit/s  (Peak 0 bit/s)");
  EXPECT_EQ(in.Text, "In: 40.00 Mbit/s  (Peak 50.00 Mbit/s)");
  EXPECT_DOUBLE_EQ(out.Box.right(), 1000 - 16);
  EXPECT_GT(out.Box.width(), 100);  // the measured text width
  EXPECT_DOUBLE_EQ(in.Box.right(), out.Box.left() - 24);
  EXPECT_DOUBLE_EQ(in.Box.left(), 1000 - 436 - out.Box.width());
  EXPECT_EQ(out.Color, kColors.Out);
  EXPECT_EQ(in.Color, kColors.In);

  EXPECT_EQ(layout.Texts[8].Text, QString::fromStdString(FormatChartTime(port->History.front().Time)));
  EXPECT_EQ(layout.Texts[8].Box, QRectF(92, 248, 200, 22));
  EXPECT_EQ(layout.Texts[9].Text, QString::fromStdString(FormatChartTime(port->History.back().Time)));
  EXPECT_EQ(layout.Texts[9].Box, QRectF(984 - 200, 248, 200, 22));
  EXPECT_EQ(layout.Texts[10].Text, "4 Messpunkte");
}

TEST(HistoryChart, PaintsTheSelectedPortAndFollowsTheScaleSwitch) {
  const auto port = PortWithSamples(10);
  HistoryChart chart;
  chart.resize(600, 270);
  const auto inRow = [&] { return NearestRow(chart.grab().toImage(), 301, InColor(), 30, 246); };
  EXPECT_EQ(chart.grab().toImage().pixel(92, 100), ChartBackColor());  // nothing selected: no frame

  chart.SetSelectedPort(port.get());
  EXPECT_NEAR(inRow() + 0.5, 246 - 0.8 * 216, 1.5);
  chart.ScaleSpeedChange(true);
  EXPECT_TRUE(chart.ScaleToSpeed());
  EXPECT_NEAR(inRow() + 0.5, 246 - 0.4 * 216, 1.5);
  chart.SetSelectedPort(nullptr);
  EXPECT_EQ(chart.grab().toImage().pixel(92, 100), ChartBackColor());
}

}  // namespace
}  // namespace velorin::app

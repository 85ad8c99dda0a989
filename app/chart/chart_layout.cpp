/*
 * Turns a chart size and a TChartInput into a TChartLayout: bounds, plot rectangle with sample
 * count and value maximum, grid lines, and every text with its box, size and colour.
 * BuildChartLayout stops at one of three points: a plot too small yields only the bounds, no port
 * yields only the selection hint, and fewer than two samples yield the value axis, header and
 * waiting hint. The helpers append to layout.Texts in a fixed order (value labels, header, then
 * hint or time axis), and that order is the drawing order. AddValueAxis and AddTimeAxis read
 * layout.Plot, so it must be set before they run.
 */
#include "app/chart/chart_layout.h"

#include <QFontMetricsF>

#include "app/theme/app_theme.h"
#include "app/chart/chart_texts.h"

namespace velorin::app {

namespace {

constexpr int kHintSize = 13, kTitleSize = 13, kLegendSize = 12, kAxisSize = 11;
constexpr double kLabelWidth = 86, kLabelHalfHeight = 9;
constexpr double kHeaderTop = 4, kHeaderBottom = 26;
// The title box ends 436 from the right edge, leaving the room the In legend's box is placed
// against.
constexpr double kTitleRightGap = 436, kLegendRightGap = 16, kLegendGap = 24;
constexpr double kTimeBoxWidth = 200, kTimeGap = 2;

constexpr int kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr int kLeftMiddle = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kRightMiddle = Qt::AlignRight | Qt::AlignVCenter;

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

void AddValueAxis(TChartLayout& layout, const TChartColors& colors) {
  const QRectF& P = layout.Plot.P;
  for (int k = 0; k < kChartGridLines; ++k) {
    // Line k sits k quarters of the plot's height above its bottom; with bottom 200 and height
    // 160, k = 2 gives y = 120. Labels are right-aligned in x 0..86, left of the plot, which
    // starts at 92.
    const double y = P.bottom() - k * P.height() / 4;
    layout.GridLines.emplace_back(P.left(), y, P.right(), y);
    layout.Texts.push_back({Q(ChartAxisLabel(k, layout.Plot.Max)),
                            QRectF(QPointF(0, y - kLabelHalfHeight), QPointF(kLabelWidth, y + kLabelHalfHeight)),
                            kRightMiddle, kAxisSize, false, colors.AxisText});
  }
}

void AddHeader(TChartLayout& layout, const monitor::TPortInfo& port, const TChartColors& colors) {
  const double W = layout.Bounds.width();
  const double left = layout.Plot.P.left();
  layout.Texts.push_back({Q(ChartTitle(port)),
                          QRectF(QPointF(left, kHeaderTop), QPointF(W - kTitleRightGap, kHeaderBottom)),
                          kLeftMiddle, kTitleSize, true, colors.Title});

  const QString outText = Q(ChartOutLegend(port));
  // Measured with the same font DrawTexts uses, so the Out box ends 16 from the right edge and is
  // exactly as wide as its text.
  const double w = QFontMetricsF(ChartFont(kLegendSize)).horizontalAdvance(outText);
  layout.Texts.push_back({outText,
                          QRectF(QPointF(W - kLegendRightGap - w, kHeaderTop),
                                 QPointF(W - kLegendRightGap, kHeaderBottom)),
                          kRightMiddle, kLegendSize, false, colors.Out});
  // The In box reuses the Out text's width w and ends 24 to the left of where the Out text starts;
  // with W = 800 and w = 150, Out spans 634..784 and In spans 214..610.
  layout.Texts.push_back({Q(ChartInLegend(port)),
                          QRectF(QPointF(W - kTitleRightGap - w, kHeaderTop),
                                 QPointF(W - kLegendRightGap - kLegendGap - w, kHeaderBottom)),
                          kRightMiddle, kLegendSize, false, colors.In});
}

void AddTimeAxis(TChartLayout& layout, const monitor::TPortInfo& port, const TChartColors& colors) {
  const QRectF& P = layout.Plot.P;
  const double H = layout.Bounds.height();
  const double top = P.bottom() + kTimeGap;
  const int topLeft = Qt::AlignLeft | Qt::AlignTop;
  const int topRight = Qt::AlignRight | Qt::AlignTop;
  const int topCentre = Qt::AlignHCenter | Qt::AlignTop;
  // front() and back() need a non-empty history; BuildChartLayout calls this only when there are
  // at least two samples.
  layout.Texts.push_back({Q(FormatChartTime(port.History.front().Time)),
                          QRectF(QPointF(P.left(), top), QPointF(P.left() + kTimeBoxWidth, H)),
                          topLeft, kAxisSize, false, colors.AxisText});
  layout.Texts.push_back({Q(FormatChartTime(port.History.back().Time)),
                          QRectF(QPointF(P.right() - kTimeBoxWidth, top), QPointF(P.right(), H)),
                          topRight, kAxisSize, false, colors.AxisText});
  layout.Texts.push_back({Q(SampleCountText(layout.Plot.n)),
                          QRectF(QPointF(P.left(), top), QPointF(P.right(), H)),
                          topCentre, kAxisSize, false, colors.AxisText});
}

}  // namespace

TChartColors TChartColors::FromTheme() {
  return {ChartBackColor(), ChartGridColor(), ChartFrameColor(), ChartAxisTextColor(),
          ChartTitleColor(), ChartHintColor(), InColor(), OutColor()};
}

QFont ChartFont(int pixelSize, bool bold) {
  QFont font;
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

TChartLayout BuildChartLayout(QSizeF size, const TChartInput& input) {
  TChartLayout layout;
  layout.Bounds = QRectF(QPointF(0, 0), size);
  const QRectF P = ChartPlotRect(size);
  // Only Bounds is set, so the painter fills the background and draws nothing else.
  if (!IsPlotLargeEnough(P)) return layout;

  const TChartColors& colors = input.Colors;
  if (input.Port == nullptr) {
    layout.Texts.push_back({Q(kChartSelectHint), layout.Bounds, kCentre, kHintSize, false, colors.Hint});
    return layout;
  }
  const monitor::TPortInfo& port = *input.Port;
  layout.ShowsPlot = true;
  // Plot must be filled before AddValueAxis, which reads its P and Max.
  layout.Plot = {P, static_cast<int>(port.History.size()), ChartMax(port, input.ScaleToSpeed)};
  AddValueAxis(layout, colors);
  AddHeader(layout, port, colors);
  // ChartX divides by n - 1, so the series and time axis need at least two samples.
  if (layout.Plot.n < 2) {
    layout.Texts.push_back({Q(kChartWaitHint), P, kCentre, kHintSize, false, colors.Hint});
    return layout;
  }
  layout.ShowsSeries = true;
  AddTimeAxis(layout, port, colors);
  return layout;
}

}  // namespace velorin::app

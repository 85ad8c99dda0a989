/*
 * Paints a chart from the layout BuildChartLayout computes for the given size and input:
 * background, then grid and frame, then both series, then every text, so texts lie over the
 * series. SavedPainterState saves the painter on entry and restores it on every return, so the
 * caller's pen, brush, clip and hints come back unchanged. The series go through DrawSeries into
 * premultiplied ARGB strips kStripWidth device pixels wide, each drawn back at the device pixel
 * ratio.
 */
#include "app/chart/chart_paint.h"

#include <QPaintDevice>
#include <QPen>

#include <algorithm>

namespace velorin::app {

namespace {

QColor C(TAlphaColor color) { return QColor::fromRgba(color); }

// save() now, restore() on every way out.
class SavedPainterState {
 public:
  explicit SavedPainterState(QPainter& painter) : painter_(painter) { painter_.save(); }
  ~SavedPainterState() { painter_.restore(); }
  SavedPainterState(const SavedPainterState&) = delete;
  SavedPainterState& operator=(const SavedPainterState&) = delete;

 private:
  QPainter& painter_;
};

void DrawPlotFrame(QPainter& painter, const TChartLayout& layout, const TChartColors& colors) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(C(colors.Grid), 1));
  for (const QLineF& line : layout.GridLines) painter.drawLine(line);
  painter.setPen(QPen(C(colors.Frame), 1));
  painter.drawRect(layout.Plot.P);
}

// Both series go into transparent layers, Out over In, one strip of the plot at a time; each is
// then laid over the plot, clipped to it.
void PaintSeries(QPainter& painter, const TChartLayout& layout, const monitor::TrafficHistory& history,
                 const TChartColors& colors) {
  // Device pixels per logical unit; without a device, one.
  const double scale = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
  const QRect bounds = SeriesBounds(layout.Plot, scale);
  if (bounds.isEmpty()) return;
  // The clip set below is undone when this function returns.
  const SavedPainterState clipped(painter);
  painter.setClipRect(layout.Plot.P);
  // Strips of kStripWidth columns with a shorter last one; a width of 150 gives 0..64, 64..128 and
  // 128..150.
  for (int first = 0; first < bounds.width(); first += kStripWidth) {
    const int end = std::min(first + kStripWidth, bounds.width());
    QImage layer(end - first, bounds.height(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull()) return;  // no memory for it: the chart goes without its series this time
    layer.fill(Qt::transparent);
    // In goes in first, so Out lies over it where they cross.
    DrawSeries(layer, layout.Plot, history, true, colors.In, scale, first, end);
    DrawSeries(layer, layout.Plot, history, false, colors.Out, scale, first, end);
    layer.setDevicePixelRatio(scale);
    // The strip's device-pixel position is divided back into logical units; with scale 2,
    // bounds.left() 184 and first 64, x = 124.
    painter.drawImage(QPointF((bounds.left() + first) / scale, bounds.top() / scale), layer);
  }
}

void DrawTexts(QPainter& painter, const TChartLayout& layout) {
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  for (const TChartText& text : layout.Texts) {
    if (text.Box.width() <= 0 || text.Box.height() <= 0) continue;  // no room at all
    painter.setFont(ChartFont(text.PixelSize, text.Bold));
    painter.setPen(C(text.Color));  // Qt draws text with the pen
    painter.drawText(text.Box, text.Flags | Qt::TextSingleLine, text.Text);
  }
}

}  // namespace

void DrawSeries(QImage& layer, const TChartPlot& plot, const monitor::TrafficHistory& history, bool isIn,
                TAlphaColor color, double scale, int firstColumn, int endColumn) {
  BlendSeries(layer, SeriesColumns(plot, history, isIn, scale, firstColumn, endColumn), plot.P.bottom(), scale,
              color);
}

void PaintChart(QPainter& painter, QSizeF size, const TChartInput& input) {
  const TChartLayout layout = BuildChartLayout(size, input);
  const SavedPainterState outer(painter);
  painter.fillRect(layout.Bounds, C(input.Colors.Back));
  if (layout.ShowsPlot) DrawPlotFrame(painter, layout, input.Colors);
  // ShowsSeries is set only after a port was found, so input.Port is not null here.
  if (layout.ShowsSeries) PaintSeries(painter, layout, input.Port->History, input.Colors);
  DrawTexts(painter, layout);
}

}  // namespace velorin::app

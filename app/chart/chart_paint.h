#pragma once
// Paints the history chart of the selected port: background, value axis with five labelled grid
// lines, frame, title, legend, the In and Out series as translucent areas with a line on top,
// and the time axis. Draws on any painter (a widget, or an image in the tests).

#include <QImage>
#include <QPainter>
#include <QSizeF>

#include "app/chart/chart_layout.h"
#include "app/chart/chart_series.h"

namespace velorin::app {

void PaintChart(QPainter& painter, QSizeF size, const TChartInput& input);

// One series of the port's history (In or Out) blended into a layer that holds the plot's pixel
// columns [firstColumn, endColumn) (see chart_series.h), at `scale` device pixels per unit.
void DrawSeries(QImage& layer, const TChartPlot& plot, const monitor::TrafficHistory& history, bool isIn,
                TAlphaColor color, double scale, int firstColumn, int endColumn);

}  // namespace velorin::app

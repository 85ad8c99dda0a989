#pragma once
// What the history chart shows and where: computed from the chart's size, the selected port and
// the scale switch, before anything is painted, so each element can be checked on its own.

#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

#include "app/chart/chart_scale.h"
#include "app/theme/hsl_color.h"
#include "monitor/port_info.h"

namespace velorin::app {

struct TChartColors {
  TAlphaColor Back = 0, Grid = 0, Frame = 0, AxisText = 0, Title = 0, Hint = 0, In = 0, Out = 0;

  // The colours of the installed skin.
  static TChartColors FromTheme();
};

struct TChartInput {
  const monitor::TPortInfo* Port = nullptr;  // the selected port; none shows the selection hint
  bool ScaleToSpeed = false;                 // value axis ends at the port's speed
  TChartColors Colors = TChartColors::FromTheme();
};

// One text, drawn on one line in its box with the given alignment flags.
struct TChartText {
  QString Text;
  QRectF Box;
  int Flags = 0;  // Qt::AlignmentFlag values
  int PixelSize = 13;
  bool Bold = false;
  TAlphaColor Color = 0;
};

struct TChartLayout {
  QRectF Bounds;               // filled with the back colour
  bool ShowsPlot = false;      // grid lines, frame, title and legend
  TChartPlot Plot;             // P, n and Max when ShowsPlot
  std::vector<QLineF> GridLines;  // bottom (0) to top (4)
  bool ShowsSeries = false;    // at least two samples
  std::vector<TChartText> Texts;  // in drawing order
};

// The font of every chart text: the default family at a pixel size.
QFont ChartFont(int pixelSize, bool bold = false);

TChartLayout BuildChartLayout(QSizeF size, const TChartInput& input);

}  // namespace velorin::app

#include "app/chart/history_chart.h"

#include <QPainter>

#include "app/chart/chart_paint.h"

namespace velorin::app {

HistoryChart::HistoryChart(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);  // the chart fills its whole area itself
}

void HistoryChart::SetSelectedPort(const monitor::TPortInfo* port) {
  FPort = port;
  update();
}

void HistoryChart::ScaleSpeedChange(bool checked) {
  FScaleToSpeed = checked;
  update();
}

void HistoryChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  try {
    PaintChart(painter, QSizeF(size()), TChartInput{FPort, FScaleToSpeed, TChartColors::FromTheme()});
  } catch (...) {
    // A paint reports nothing and nothing may leave an event handler; the next paint tries anew.
  }
}

}  // namespace velorin::app

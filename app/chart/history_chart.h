#pragma once
// The history chart as the main window embeds it below the grid. It keeps no drawing state:
// every paint reads the selected port and its history anew. Main thread only.

#include <QWidget>

#include "monitor/port_info.h"

namespace velorin::app {

class HistoryChart : public QWidget {
  Q_OBJECT

 public:
  explicit HistoryChart(QWidget* parent = nullptr);

  // The port to draw (not owned; null for none) and a repaint. The main window calls this
  // whenever its selected port changes and with null before it frees the port list.
  void SetSelectedPort(const monitor::TPortInfo* port);
  const monitor::TPortInfo* SelectedPort() const { return FPort; }

  bool ScaleToSpeed() const { return FScaleToSpeed; }

 public slots:
  // The state of "Diagramm-Skala = Portgeschwindigkeit"; repaints.
  void ScaleSpeedChange(bool checked);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const monitor::TPortInfo* FPort = nullptr;
  bool FScaleToSpeed = false;
};

}  // namespace velorin::app

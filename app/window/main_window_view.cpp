// The main window's side of the interface grid and the history chart: both show the window's
// port list and its selected port, and are refreshed from here.

#include <QCheckBox>
#include <QLineEdit>

#include "app/chart/history_chart.h"
#include "app/window/main_window.h"
#include "app/grid/port_grid.h"

namespace velorin::app {

void TfrmMain::RefreshGrid() {
  FGrid->RefreshGrid(FPorts, FEdtFilter->text(), FChkOnlyUp->isChecked(), FSelected);
  // The chart follows the selection also when a caller set FSelected directly.
  if (FChart->SelectedPort() != FSelected) FChart->SetSelectedPort(FSelected);
}

void TfrmMain::UpdateSortHeaders() { FGrid->UpdateSortHeaders(); }

void TfrmMain::GridSelectCell(monitor::TPortInfo* port) { SelectPort(port); }

void TfrmMain::FilterChange() { RefreshGrid(); }

void TfrmMain::ResetStatsClick() {
  app::ResetStatsClick(FPorts);
  RefreshGrid();
  RepaintChart();
}

void TfrmMain::ScaleSpeedChange(bool checked) { FChart->ScaleSpeedChange(checked); }

void TfrmMain::RepaintChart() {
  if (FChart->SelectedPort() != FSelected)
    FChart->SetSelectedPort(FSelected);  // repaints
  else
    FChart->update();
}

void TfrmMain::SelectPort(monitor::TPortInfo* port) {
  FSelected = port;
  FChart->SetSelectedPort(port);
}

void TfrmMain::DetachView() {
  FSelected = nullptr;
  if (FChart != nullptr) FChart->SetSelectedPort(nullptr);
  if (FGrid != nullptr) FGrid->ClearVisible();
}

}  // namespace velorin::app

#pragma once
// The interface grid as the main window embeds it: a read-only table of the loaded ports with
// filter, sort by header click, whole-row selection and utilisation bars.
//
// The main window owns the ports and the selected port; the grid owns the sort column and
// direction, the list of visible ports (row i shows Visible()[i]) and the rows' snapshot.
// Main thread only.

#include <QString>
#include <QWidget>

#include <vector>

#include "app/grid/port_filter.h"
#include "app/grid/sort_header.h"
#include "monitor/port_info.h"

class QTableView;

namespace velorin::app {

class PortGridModel;
class UtilBarDelegate;

class PortGrid : public QWidget {
  Q_OBJECT

 public:
  explicit PortGrid(QWidget* parent = nullptr);

  // Rebuilds the visible list from `ports` (filter text as typed, "only up" switch), sorts it by
  // the grid's sort state and rewrites every row. Then the highlight goes to the row of
  // `selected`, scrolled into view when it moved; when `selected` is null or filtered out no row
  // is highlighted, so the highlight never points at a port other than the selected one.
  // Emits no PortSelected.
  void RefreshGrid(TPortSpan ports, const QString& filterText, bool onlyUp,
                   const monitor::TPortInfo* selected);
  // Empties the visible list and the rows; for the moment before the port list is freed.
  void ClearVisible();

  // Writes every header text with the arrow of the sort column.
  void UpdateSortHeaders();
  TSortState SortState() const { return FSort; }

  const std::vector<monitor::TPortInfo*>& Visible() const { return FVisible; }
  // The port of a row, or null outside the rows.
  monitor::TPortInfo* PortAt(int row) const;
  // The highlighted row, or -1.
  int SelectedRow() const;

  QTableView* View() const { return FView; }
  PortGridModel* Model() const { return FModel; }

 public slots:
  // A click on a header: picks the sort column and direction, rewrites the headers and emits
  // SortChanged (the main window answers with a refresh). A column outside the grid is ignored.
  void GridHeaderClick(int col);
  // The user selected a row: emits PortSelected with its port. Ignored during a refresh and for
  // a row outside the visible list.
  void GridSelectCell(int row);

 signals:
  void PortSelected(velorin::monitor::TPortInfo* port);
  void PortDoubleClicked(velorin::monitor::TPortInfo* port);
  void SortChanged();

 private:
  void BuildView();
  void ShowSelection(int row);

  QTableView* FView = nullptr;
  PortGridModel* FModel = nullptr;
  UtilBarDelegate* FBarDelegate = nullptr;
  std::vector<monitor::TPortInfo*> FVisible;
  TSortState FSort;
  bool FUpdatingGrid = false;
};

// "Statistik zurücksetzen": resets the statistics of every loaded port, shown or hidden. The
// main window refreshes the grid and repaints the chart afterwards.
void ResetStatsClick(TPortSpan ports);

}  // namespace velorin::app

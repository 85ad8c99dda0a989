#pragma once
// The grid's table model: one snapshot row per visible port, the 17 cell texts, the bar
// percentage of the two utilisation cells and the header texts with the sort arrow.

#include <QAbstractTableModel>

#include <vector>

#include "app/grid/grid_cells.h"
#include "app/grid/sort_header.h"

namespace velorin::app {

class PortGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // data() of this role: the bar's percentage (double) in a cell that has a bar, else invalid.
  static constexpr int kBarPercentRole = Qt::UserRole + 1;

  explicit PortGridModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Replaces every row. Rows are added or removed at the end only, so the view keeps its
  // selected row number (like a string grid whose row count changes).
  void SetRows(std::vector<TGridRow> rows);
  // Rewrites the header texts for the sort column and direction.
  void SetSortState(TSortState sort);

  const TGridRow* RowAt(int row) const;

 private:
  std::vector<TGridRow> FRows;
  TSortState FSort;
};

}  // namespace velorin::app

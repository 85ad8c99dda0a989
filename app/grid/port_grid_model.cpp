/*
 * Serves the TGridRow snapshots to the view: display text through CellText, the bar percentage
 * through a custom role, and header texts from the stored sort state. SetRows replaces all rows
 * while telling the view only about the count change at the end, followed by one dataChanged over
 * the whole table.
 */
#include "app/grid/port_grid_model.h"

#include <utility>

#include "app/grid/grid_columns.h"

namespace velorin::app {

PortGridModel::PortGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int PortGridModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: a valid parent never has children.
  return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int PortGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kGridColumnCount;
}

QVariant PortGridModel::data(const QModelIndex& index, int role) const {
  const TGridRow* row = index.isValid() ? RowAt(index.row()) : nullptr;
  if (row == nullptr) return {};
  if (role == Qt::DisplayRole) return QString::fromStdString(CellText(*row, index.column()));
  if (role == kBarPercentRole) {
    // A column without a bar, or a row without speed or sample, yields an invalid QVariant, which
    // the delegate can test for.
    if (const auto pct = BarPercent(*row, index.column())) return *pct;
  }
  return {};
}

QVariant PortGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !IsGridColumn(section)) return {};
  return QString::fromStdString(SortHeaderText(section, FSort));
}

Qt::ItemFlags PortGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void PortGridModel::SetRows(std::vector<TGridRow> rows) {
  const int oldCount = rowCount();
  const int newCount = static_cast<int>(rows.size());
  if (newCount < oldCount) {
    // Example: going from 5 rows to 3 removes rows 3..4. The resize sits between begin and end so
    // that rowCount already matches what the view was told when endRemoveRows runs.
    beginRemoveRows({}, newCount, oldCount - 1);
    FRows.resize(rows.size());
    endRemoveRows();
  } else if (newCount > oldCount) {
    beginInsertRows({}, oldCount, newCount - 1);
    FRows.resize(rows.size());
    endInsertRows();
  }
  // The assignment then overwrites the contents of every row, including those kept from before.
  FRows = std::move(rows);
  // One signal covers rows 0..newCount-1 and all 17 columns; an empty table sends none, since
  // there is no valid range.
  if (newCount > 0) emit dataChanged(index(0, 0), index(newCount - 1, kGridColumnCount - 1));
}

void PortGridModel::SetSortState(TSortState sort) {
  FSort = sort;
  // Every header is announced, since both the old and the new sort column change their text.
  emit headerDataChanged(Qt::Horizontal, 0, kGridColumnCount - 1);
}

const TGridRow* PortGridModel::RowAt(int row) const {
  if (row < 0 || row >= rowCount()) return nullptr;
  return &FRows[static_cast<std::size_t>(row)];
}

}  // namespace velorin::app

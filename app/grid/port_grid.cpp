/*
 * Builds the table view on a model of snapshot rows, with a bar delegate on the two percent
 * columns. FVisible is kept in the same order as the model's rows, so a row number maps to a port
 * through PortAt. RefreshGrid filters, sorts and snapshots, then swaps the list and rows and
 * restores the highlight inside an UpdatingScope, so selection changes caused by the refill emit
 * no PortSelected. A header click only changes the sort state and emits SortChanged; the row order
 * changes at the next RefreshGrid.
 */
#include "app/grid/port_grid.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

#include "app/grid/grid_cells.h"
#include "app/grid/grid_columns.h"
#include "app/grid/port_grid_model.h"
#include "app/grid/port_sort.h"
#include "app/grid/util_bar_delegate.h"

namespace velorin::app {

namespace {

// Selection events that the refill itself causes are not the user's.
class UpdatingScope {
 public:
  explicit UpdatingScope(bool& flag) : flag_(flag) { flag_ = true; }
  // Sets the flag back to false, not to its earlier value.
  ~UpdatingScope() { flag_ = false; }
  UpdatingScope(const UpdatingScope&) = delete;
  UpdatingScope& operator=(const UpdatingScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

PortGrid::PortGrid(QWidget* parent) : QWidget(parent) {
  BuildView();
  UpdateSortHeaders();
}

void PortGrid::BuildView() {
  FView = new QTableView(this);
  FModel = new PortGridModel(this);
  FBarDelegate = new UtilBarDelegate(this);
  FView->setModel(FModel);
  FView->setItemDelegateForColumn(colInPct, FBarDelegate);
  FView->setItemDelegateForColumn(colOutPct, FBarDelegate);

  FView->setSelectionBehavior(QAbstractItemView::SelectRows);
  FView->setSelectionMode(QAbstractItemView::SingleSelection);
  FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FView->setShowGrid(true);
  FView->setAlternatingRowColors(false);
  // The view's own sorting stays off: SortVisible sets the order, and header clicks go to
  // GridHeaderClick.
  FView->setSortingEnabled(false);
  FView->setWordWrap(false);
  FView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  FView->verticalHeader()->hide();

  QHeaderView* header = FView->horizontalHeader();
  header->setSectionsClickable(true);
  header->setSectionsMovable(false);
  header->setHighlightSections(false);
  header->setStretchLastSection(false);
  header->setSectionResizeMode(QHeaderView::Interactive);
  for (int col = 0; col < kGridColumnCount; ++col)
    header->resizeSection(col, static_cast<int>(GridColumns[static_cast<std::size_t>(col)].Width));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FView);

  connect(header, &QHeaderView::sectionClicked, this, &PortGrid::GridHeaderClick);
  connect(FView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { GridSelectCell(SelectedRow()); });
  connect(FView, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (monitor::TPortInfo* port = PortAt(index.row())) emit PortDoubleClicked(port);
  });
}

void PortGrid::RefreshGrid(TPortSpan ports, const QString& filterText, bool onlyUp,
                           const monitor::TPortInfo* selected) {
  std::vector<monitor::TPortInfo*> visible =
      FilterPorts(ports, NormalizeFilterText(filterText.toStdString()), onlyUp);
  SortVisible(visible, FSort);

  std::vector<TGridRow> rows;
  rows.reserve(visible.size());
  int selectedRow = -1;
  for (std::size_t i = 0; i < visible.size(); ++i) {
    rows.push_back(MakeGridRow(*visible[i]));
    // The selected port is matched by address, not by IfIndex, so only that same object gets the
    // highlight.
    if (selected != nullptr && visible[i] == selected) selectedRow = static_cast<int>(i);
  }

  // The scope covers the row swap and ShowSelection, both of which can change the view's
  // selection.
  UpdatingScope updating(FUpdatingGrid);
  // The list and the rows are replaced together so that PortAt(i) always matches the row i being
  // shown.
  FVisible = std::move(visible);
  FModel->SetRows(std::move(rows));
  ShowSelection(selectedRow);
}

void PortGrid::ClearVisible() {
  // Clearing the selection here also happens inside the scope, so emptying the grid emits no
  // PortSelected.
  UpdatingScope updating(FUpdatingGrid);
  FVisible.clear();
  FModel->SetRows({});
  FView->selectionModel()->clear();
}

void PortGrid::ShowSelection(int row) {
  QItemSelectionModel* selection = FView->selectionModel();
  if (row < 0) {
    selection->clear();
    return;
  }
  // When the selected port kept its row number, nothing is reselected or scrolled, so the user's
  // scroll position survives a refresh.
  if (SelectedRow() == row) return;
  // Into view vertically only: the user's horizontal scroll position stays (the view scrolls to
  // a new current cell on its own, column 0 included).
  QScrollBar* horizontal = FView->horizontalScrollBar();
  const int x = horizontal->value();
  const QModelIndex index = FModel->index(row, 0);
  selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  FView->scrollTo(index, QAbstractItemView::EnsureVisible);
  // Restores the horizontal position that setCurrentIndex and scrollTo may have moved while
  // bringing column 0 into view.
  horizontal->setValue(x);
}

void PortGrid::UpdateSortHeaders() { FModel->SetSortState(FSort); }

monitor::TPortInfo* PortGrid::PortAt(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= FVisible.size()) return nullptr;
  return FVisible[static_cast<std::size_t>(row)];
}

int PortGrid::SelectedRow() const {
  const QModelIndexList rows = FView->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void PortGrid::GridHeaderClick(int col) {
  if (!IsGridColumn(col)) return;
  // Only the headers change here. The rows are re-sorted when the main window answers SortChanged
  // with RefreshGrid.
  FSort = SortStateAfterHeaderClick(FSort, col);
  UpdateSortHeaders();
  emit SortChanged();
}

void PortGrid::GridSelectCell(int row) {
  if (FUpdatingGrid) return;
  if (monitor::TPortInfo* port = PortAt(row)) emit PortSelected(port);
}

void ResetStatsClick(TPortSpan ports) {
  // Iterates over all loaded ports, not FVisible, so filtered-out ports are reset too.
  for (const auto& port : ports)
    if (port) port->ResetStats();
}

}  // namespace velorin::app

/*
 * Turns header clicks into a new sort column and direction, and builds each header's caption with
 * an arrow on the sort column.
 */
#include "app/grid/sort_header.h"

#include "app/grid/grid_columns.h"

namespace velorin::app {

namespace {
// Columns up to and including this one start ascending on their first click; every later column
// starts descending.
constexpr int kLastAscendingFirstCol = colStatus;
}  // namespace

TSortState SortStateAfterHeaderClick(TSortState sort, int col) {
  if (!IsGridColumn(col)) return sort;
  if (col == sort.Col) return {col, !sort.Desc};
  return {col, col > kLastAscendingFirstCol};
}

std::string SortHeaderText(int col, TSortState sort) {
  if (!IsGridColumn(col)) return {};
  std::string text = GridColumns[static_cast<std::size_t>(col)].Caption;
  if (col == sort.Col) text += sort.Desc ? " \u25BC" : " \u25B2";
  return text;
}

}  // namespace velorin::app

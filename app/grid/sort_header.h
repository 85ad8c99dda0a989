#pragma once
// The grid's sort column and direction, how a header click changes them, and the header texts
// with their sort arrow.

#include <string>

namespace velorin::app {

struct TSortState {
  int Col = 0;        // 0 .. kGridColumnCount - 1
  bool Desc = false;  // descending

  friend bool operator==(const TSortState&, const TSortState&) = default;
};

// A click on the sort column turns its direction round; a click on another column sorts by it,
// ascending for the identity columns 0 to 4 and descending for the figures from 5 on (the
// largest values are the interesting ones). A column outside the grid changes nothing.
TSortState SortStateAfterHeaderClick(TSortState sort, int col);

// The caption of the column, with " \u25BC" (descending) or " \u25B2" (ascending) appended when
// it is the sort column. UTF-8; empty for a column outside the grid.
std::string SortHeaderText(int col, TSortState sort);

}  // namespace velorin::app

#include "app/grid/sort_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/grid/grid_columns.h"

namespace velorin::app {
namespace {

TEST(GridColumns, TitlesAndWidthsInOrder) {
  const std::vector<std::string> titles = {
      "Idx", "Name", "Beschreibung", "IP-Adressen", "Status", "Speed", "In", "Out", "In %", "Out %",
      "Peak In", "Peak Out", "\xC3\x98 In", "\xC3\x98 Out", "Fehler In", "Fehler Out", "Z\xC3\xA4hler"};
  const std::vector<float> widths = {50, 130, 190, 200, 70, 85, 115, 115, 80, 80, 115, 115, 115, 115, 70, 75, 60};
  ASSERT_EQ(GridColumns.size(), titles.size());
  for (std::size_t i = 0; i < titles.size(); ++i) {
    EXPECT_EQ(GridColumns[i].Caption, titles[i]) << i;
    EXPECT_EQ(GridColumns[i].Width, widths[i]) << i;
  }
}

// A run of header clicks from the start state, with the state and the clicked column's header
// text after each click.
struct Click {
  int col;
  TSortState after;
  const char* header;  // text of column `after.Col`
};

TEST(SortHeader, ClicksPickColumnAndDirection) {
  const std::vector<Click> clicks = {
      {5, {5, true}, "Speed \xE2\x96\xBC"},    // figures start descending
      {5, {5, false}, "Speed \xE2\x96\xB2"},   // the second click turns round
      {1, {1, false}, "Name \xE2\x96\xB2"},    // identity columns start ascending
      {1, {1, true}, "Name \xE2\x96\xBC"},
      {4, {4, false}, "Status \xE2\x96\xB2"},  // a new column ignores the previous direction
      {16, {16, true}, "Z\xC3\xA4hler \xE2\x96\xBC"},
      {17, {16, true}, "Z\xC3\xA4hler \xE2\x96\xBC"},  // outside the grid: nothing happens
      {-1, {16, true}, "Z\xC3\xA4hler \xE2\x96\xBC"},
      {0, {0, false}, "Idx \xE2\x96\xB2"},
      {0, {0, true}, "Idx \xE2\x96\xBC"},
  };
  TSortState sort;  // column 0 ascending, as the window starts
  EXPECT_EQ(SortHeaderText(0, sort), "Idx \xE2\x96\xB2");
  for (const Click& click : clicks) {
    sort = SortStateAfterHeaderClick(sort, click.col);
    EXPECT_EQ(sort, click.after) << "click on " << click.col;
    EXPECT_EQ(SortHeaderText(sort.Col, sort), click.header) << "click on " << click.col;
  }
}

TEST(SortHeader, OnlyTheSortColumnCarriesAnArrow) {
  const TSortState sort{8, true};
  for (int col = 0; col < kGridColumnCount; ++col) {
    const std::string expected =
        std::string(GridColumns[static_cast<std::size_t>(col)].Caption) + (col == 8 ? " \xE2\x96\xBC" : "");
    EXPECT_EQ(SortHeaderText(col, sort), expected) << col;
  }
  EXPECT_EQ(SortHeaderText(kGridColumnCount, sort), "");
}

}  // namespace
}  // namespace velorin::app

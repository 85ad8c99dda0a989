#include "app/grid/port_grid.h"

#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/theme/app_theme.h"
#include "app/grid/grid_columns.h"
#include "app/grid/port_grid_model.h"
#include "app/grid/util_color.h"
#include "tests/app/support/grid_test_ports.h"
#include "tests/monitor/format_settings_guard.h"

namespace velorin::app {
namespace {

using monitor::TPortInfo;
using testing::IndicesOf;
using testing::MakePorts;
using testing::TPortList;

// The grid as the main window uses it: ports, filter and selection live outside, a header click
// asks for a refresh.
class PortGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid_.resize(700, 300);
    QObject::connect(&grid_, &PortGrid::SortChanged, [this] { Refresh(); });
    QObject::connect(&grid_, &PortGrid::PortSelected, [this](TPortInfo* port) { selected_ = port; });
  }

  void Refresh() { grid_.RefreshGrid(ports_, filter_, onlyUp_, selected_); }

  void ShowGrid() {
    grid_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid_));
  }

  // Ports with index 1 to n, in discovery order.
  void LoadPorts(int n) {
    ports_.clear();
    for (int i = 1; i <= n; ++i) ports_.push_back(testing::MakePort({.IfIndex = i, .Name = "port" + std::to_string(i)}));
  }

  QString Cell(int row, int col) const {
    return grid_.Model()->data(grid_.Model()->index(row, col)).toString();
  }

  QString Header(int col) const {
    return grid_.Model()->headerData(col, Qt::Horizontal).toString();
  }

  // The row lies inside the visible height of the table (whatever the horizontal position).
  bool RowIsInView(int row) const {
    QTableView* view = grid_.View();
    const int top = view->rowViewportPosition(row);
    return top >= 0 && top + view->rowHeight(row) <= view->viewport()->height();
  }

  void ClickHeader(int col) {
    QHeaderView* header = grid_.View()->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  }

  void ClickRow(int row) {
    QTableView* view = grid_.View();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(grid_.Model()->index(row, 1)).center());
  }

  PortGrid grid_;
  TPortList ports_;
  QString filter_;
  bool onlyUp_ = false;
  TPortInfo* selected_ = nullptr;
};

TEST_F(PortGridTest, StartsEmptyWithSeventeenColumnsAndTheIdxArrow) {
  Refresh();
  EXPECT_EQ(grid_.Model()->rowCount(), 0);
  ASSERT_EQ(grid_.Model()->columnCount(), kGridColumnCount);
  EXPECT_EQ(Header(0), QString::fromUtf8("Idx \u25B2"));
  EXPECT_EQ(Header(12), QString::fromUtf8("\u00D8 In"));
  QHeaderView* header = grid_.View()->horizontalHeader();
  for (int col = 0; col < kGridColumnCount; ++col)
    EXPECT_EQ(header->sectionSize(col), static_cast<int>(GridColumns[static_cast<std::size_t>(col)].Width)) << col;
  EXPECT_EQ(grid_.View()->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(PortGridTest, RefreshFiltersSortsAndWritesRows) {
  monitor::testing::ScopedFormatSettings german(",");
  ports_ = MakePorts({{.IfIndex = 3, .Name = "Gi0/3", .OperStatus = 2},
                      {.IfIndex = 1, .Name = "Gi0/1", .SpeedBps = 400'000},
                      {.IfIndex = 2, .Name = "Te1/1", .SpeedBps = 1'000'000}});
  testing::SetRates(*ports_[1], 1500, 0);
  testing::SetRates(*ports_[2], 700'000, 0);
  filter_ = "  GI0 ";
  Refresh();
  EXPECT_EQ(IndicesOf(grid_.Visible()), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(Cell(0, colIn), "1,5 kbit/s");
  EXPECT_EQ(Cell(0, colInPct), "0,4 %");  // 0.375
  EXPECT_EQ(Cell(1, colIn), "-");

  filter_.clear();
  grid_.GridHeaderClick(colIn);  // descending first; the fixture refreshes on SortChanged
  EXPECT_EQ(Header(colIn), QString::fromUtf8("In \u25BC"));
  EXPECT_EQ(Header(0), "Idx");
  EXPECT_EQ(IndicesOf(grid_.Visible()), (std::vector<std::int32_t>{2, 1, 3}));
  EXPECT_EQ(Cell(0, colName), "Te1/1");
  EXPECT_EQ(grid_.PortAt(0), ports_[2].get());
  EXPECT_EQ(grid_.PortAt(3), nullptr);
  EXPECT_EQ(grid_.PortAt(-1), nullptr);

  onlyUp_ = true;
  Refresh();
  EXPECT_EQ(IndicesOf(grid_.Visible()), (std::vector<std::int32_t>{2, 1}));
}

TEST_F(PortGridTest, RowsKeepTheirValuesUntilTheNextRefresh) {
  ports_ = MakePorts({{.IfIndex = 1, .SpeedBps = 1000}});
  testing::SetRates(*ports_[0], 100, 0);
  Refresh();
  testing::SetRates(*ports_[0], 900, 0);
  ports_[0]->Name = "renamed";
  EXPECT_EQ(Cell(0, colIn), "100 bit/s");
  EXPECT_EQ(Cell(0, colName), "");
  EXPECT_DOUBLE_EQ(grid_.Model()->index(0, colInPct).data(PortGridModel::kBarPercentRole).toDouble(), 10.0);
  Refresh();
  EXPECT_EQ(Cell(0, colIn), "900 bit/s");
  EXPECT_EQ(Cell(0, colName), "renamed");
}

TEST_F(PortGridTest, HeaderClicksWithTheMouseSortAndRefresh) {
  LoadPorts(5);
  for (int i = 0; i < 5; ++i) ports_[static_cast<std::size_t>(i)]->SpeedBps = 1000u * static_cast<unsigned>(i % 3);
  Refresh();
  ShowGrid();
  QSignalSpy sortChanged(&grid_, &PortGrid::SortChanged);

  ClickHeader(colSpeed);
  EXPECT_EQ(grid_.SortState(), (TSortState{colSpeed, true}));
  EXPECT_EQ(IndicesOf(grid_.Visible()), (std::vector<std::int32_t>{3, 2, 5, 1, 4}));  // 2000, 1000, 1000, 0, 0
  ClickHeader(colSpeed);
  EXPECT_EQ(grid_.SortState(), (TSortState{colSpeed, false}));
  EXPECT_EQ(IndicesOf(grid_.Visible()), (std::vector<std::int32_t>{1, 4, 2, 5, 3}));
  ClickHeader(colName);
  EXPECT_EQ(grid_.SortState(), (TSortState{colName, false}));
  EXPECT_EQ(sortChanged.count(), 3);

  grid_.GridHeaderClick(kGridColumnCount);  // not a column: no change, no refresh
  EXPECT_EQ(grid_.SortState(), (TSortState{colName, false}));
  EXPECT_EQ(sortChanged.count(), 3);
}

TEST_F(PortGridTest, UserSelectionReportsThePortOfTheRow) {
  LoadPorts(4);
  Refresh();
  ShowGrid();
  grid_.GridHeaderClick(colIdx);  // 4, 3, 2, 1
  ClickRow(1);
  EXPECT_EQ(selected_, ports_[2].get());
  EXPECT_EQ(grid_.SelectedRow(), 1);

  QSignalSpy doubleClicked(&grid_, &PortGrid::PortDoubleClicked);
  QTableView* view = grid_.View();
  const QPoint at = view->visualRect(grid_.Model()->index(3, 0)).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);  // a real double click starts with one
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
  ASSERT_EQ(doubleClicked.count(), 1);
  EXPECT_EQ(doubleClicked.at(0).at(0).value<TPortInfo*>(), ports_[0].get());

  grid_.GridSelectCell(4);  // outside the rows: ignored
  grid_.GridSelectCell(-1);
  EXPECT_EQ(selected_, ports_[0].get());
}

TEST_F(PortGridTest, SelectionFollowsItsPortAcrossRefreshesAndIsScrolledIntoView) {
  LoadPorts(300);
  selected_ = ports_[249].get();
  Refresh();
  ShowGrid();
  QSignalSpy selections(&grid_, &PortGrid::PortSelected);

  EXPECT_EQ(grid_.SelectedRow(), 249);
  EXPECT_TRUE(RowIsInView(249));

  // The user scrolls away; a refresh that leaves the row where it is does not pull the view back.
  grid_.View()->verticalScrollBar()->setValue(0);
  Refresh();
  EXPECT_EQ(grid_.SelectedRow(), 249);
  EXPECT_FALSE(RowIsInView(249));

  // The port moves to row 50 (descending); the view follows it vertically but keeps its
  // horizontal position.
  QScrollBar* horizontal = grid_.View()->horizontalScrollBar();
  ASSERT_GT(horizontal->maximum(), 100);
  horizontal->setValue(100);
  grid_.GridHeaderClick(colIdx);
  EXPECT_EQ(grid_.SelectedRow(), 50);
  EXPECT_TRUE(RowIsInView(50));
  EXPECT_EQ(horizontal->value(), 100);

  // Fewer rows than the selected row number: the refill itself must not report a selection.
  filter_ = "port25";
  Refresh();
  EXPECT_EQ(IndicesOf(grid_.Visible()), (std::vector<std::int32_t>{259, 258, 257, 256, 255, 254, 253, 252, 251, 250, 25}));
  EXPECT_EQ(grid_.SelectedRow(), 9);
  EXPECT_EQ(selections.count(), 0);
  EXPECT_EQ(selected_, ports_[249].get());
}

TEST_F(PortGridTest, HiddenSelectedPortLeavesNoRowHighlighted) {
  LoadPorts(6);
  selected_ = ports_[4].get();
  Refresh();
  ShowGrid();
  ASSERT_EQ(grid_.SelectedRow(), 4);
  QSignalSpy selections(&grid_, &PortGrid::PortSelected);

  filter_ = "port1";  // port5 is hidden; row 4 no longer exists, row 0 shows port1
  Refresh();
  EXPECT_EQ(IndicesOf(grid_.Visible()), std::vector<std::int32_t>{1});
  EXPECT_EQ(grid_.SelectedRow(), -1);
  EXPECT_TRUE(grid_.View()->selectionModel()->selectedIndexes().isEmpty());
  EXPECT_FALSE(grid_.View()->selectionModel()->currentIndex().isValid());

  filter_ = "port";  // six rows again, the selected port among them at its old row
  Refresh();
  EXPECT_EQ(grid_.SelectedRow(), 4);
  onlyUp_ = true;
  ports_[4]->OperStatus = 2;  // hidden by the "only up" switch: rows 0-4 show ports 1-4 and 6
  Refresh();
  EXPECT_EQ(grid_.Model()->rowCount(), 5);
  EXPECT_EQ(grid_.SelectedRow(), -1);
  EXPECT_EQ(selections.count(), 0);
  EXPECT_EQ(selected_, ports_[4].get());

  // A row picked now reports its own port.
  ClickRow(4);
  EXPECT_EQ(selected_, ports_[5].get());
}

TEST_F(PortGridTest, NoSelectedPortClearsTheHighlight) {
  LoadPorts(3);
  selected_ = ports_[1].get();
  Refresh();
  ASSERT_EQ(grid_.SelectedRow(), 1);
  selected_ = nullptr;  // a new list was loaded
  Refresh();
  EXPECT_EQ(grid_.SelectedRow(), -1);
  grid_.ClearVisible();
  EXPECT_TRUE(grid_.Visible().empty());
  EXPECT_EQ(grid_.Model()->rowCount(), 0);
}

// ---- utilisation bars ----

int Distance(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// `color` at the bar's opacity over `background`.
QRgb Blend(QRgb background, TAlphaColor color) {
  const auto mix = [](int bg, int fg) { return static_cast<int>(bg * (1 - kUtilBarOpacity) + fg * kUtilBarOpacity + 0.5); };
  return qRgb(mix(qRed(background), RedOf(color)), mix(qGreen(background), GreenOf(color)),
              mix(qBlue(background), BlueOf(color)));
}

class UtilBarTest : public PortGridTest {
 protected:
  void SetUp() override {
    PortGridTest::SetUp();
    grid_.resize(1400, 300);
    // Wide percentage columns, so the bars reach well past the cell text.
    grid_.View()->horizontalHeader()->resizeSection(colInPct, 300);
    grid_.View()->horizontalHeader()->resizeSection(colOutPct, 300);
    grid_.View()->horizontalHeader()->hideSection(colName);
    grid_.View()->horizontalHeader()->hideSection(colDescription);
    grid_.View()->horizontalHeader()->hideSection(colIpAddresses);
  }

  // The image of the table's cells, and the rectangle of one cell in it.
  QImage Grab() { return grid_.View()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  QRect CellRect(int row, int col) const { return grid_.View()->visualRect(grid_.Model()->index(row, col)); }

  testing::ScopedUtilThresholds thresholds_{50, 80};
};

TEST_F(UtilBarTest, BarColourAndLengthFollowTheUtilisation) {
  // In % / Out %: 40 / 65, 105 / 80, 100 / 0.5, and a port without speed.
  ports_ = MakePorts({{.IfIndex = 1, .SpeedBps = 1000}, {.IfIndex = 2, .SpeedBps = 1000},
                      {.IfIndex = 3, .SpeedBps = 1000}, {.IfIndex = 4, .SpeedBps = 0}});
  testing::SetRates(*ports_[0], 400, 650);
  testing::SetRates(*ports_[1], 1050, 800);
  testing::SetRates(*ports_[2], 1000, 5);
  testing::SetRates(*ports_[3], 1000, 1000);
  Refresh();
  ShowGrid();
  const QImage image = Grab();

  struct Probe {
    int row, col;
    double at;           // where to look, as a fraction of the cell width
    bool barExpected;
    TAlphaColor color;
  };
  const std::vector<Probe> probes = {
      {0, colInPct, 0.30, true, GoodColor()},  {0, colInPct, 0.45, false, 0},
      {0, colOutPct, 0.60, true, kUtilAmber},  {0, colOutPct, 0.70, false, 0},
      {1, colInPct, 0.97, true, kUtilRed},     // 105 %: the whole inner width
      {1, colOutPct, 0.75, true, kUtilRed},    {1, colOutPct, 0.85, false, 0},
      {2, colOutPct, 0.30, false, 0},          // 0.5 % of 296 is less than 1 pixel wide
      {3, colInPct, 0.50, false, 0},           // no speed: no bar
  };
  for (const Probe& p : probes) {
    const QRect cell = CellRect(p.row, p.col);
    const int x = cell.left() + static_cast<int>(p.at * cell.width());
    const int y = cell.top() + 4;  // inside the bar, above the text
    const QRgb background = image.pixel(cell.right() - 1, y);  // no bar reaches that far but 105 %
    const QRgb pixel = image.pixel(x, y);
    if (p.barExpected) {
      const QRect plainCell = CellRect(3, p.col);  // same spot in a row without a bar
      const QRgb plain = image.pixel(plainCell.left() + x - cell.left(), plainCell.top() + 4);
      EXPECT_LE(Distance(pixel, Blend(plain, p.color)), 6)
          << "row " << p.row << " col " << p.col << ": " << std::hex << pixel << " over " << plain;
    } else {
      EXPECT_LE(Distance(pixel, background), 2) << "row " << p.row << " col " << p.col << std::hex << ": " << pixel;
    }
  }
}

TEST_F(UtilBarTest, ResetLeavesDashesAndNoBarsUntilTheNextSample) {
  ports_ = MakePorts({{.IfIndex = 1, .SpeedBps = 1000}, {.IfIndex = 2, .SpeedBps = 1000}});
  testing::SetRates(*ports_[0], 900, 900);
  ports_[0]->InErrDelta = 4;
  testing::FillHistory(*ports_[0], 3, 900, 900);
  testing::SetRates(*ports_[1], 600, 600);
  filter_ = "2";  // a hidden port is reset as well
  Refresh();
  ShowGrid();

  ResetStatsClick(ports_);
  filter_.clear();
  Refresh();
  for (int row = 0; row < 2; ++row) {
    for (int col = colIn; col <= colErrOut; ++col) EXPECT_EQ(Cell(row, col), "-") << row << "/" << col;
    EXPECT_FALSE(grid_.Model()->index(row, colInPct).data(PortGridModel::kBarPercentRole).isValid());
    EXPECT_TRUE(ports_[static_cast<std::size_t>(row)]->History.empty());
  }
  QTest::qWait(20);
  const QImage image = Grab();
  const QRect cell = CellRect(0, colInPct);
  EXPECT_LE(Distance(image.pixel(cell.left() + 150, cell.top() + 4), image.pixel(cell.right() - 1, cell.top() + 4)), 2);
}

}  // namespace
}  // namespace velorin::app

// Interface grid and history chart on the main thread.
//
// RefreshGrid with 2,000 ports: filter, sort and refill, as after every poll cycle. References in
// the same run: the pure filter + sort + row snapshot without the view, and refilling a
// QStandardItemModel with the same 34,000 cell texts (what a plain string grid would do).
//
// PaintChart of a port with 3,600 samples into a 1320 x 270 image (the window's full width). The
// reference is Qt's own path filling and stroking of the same two series.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/chart/chart_paint.h"
#include "app/grid/grid_cells.h"
#include "app/grid/grid_columns.h"
#include "app/grid/port_filter.h"
#include "app/grid/port_grid.h"
#include "app/grid/port_sort.h"
#include "monitor/port_info.h"

namespace {

using velorin::app::TSortState;
using velorin::monitor::TPortInfo;
using TPortList = std::vector<std::unique_ptr<TPortInfo>>;

constexpr int kPorts = 2000;
constexpr int kSamples = 3600;

// A large switch: 2,000 ports, three quarters up, a third with an alias, a tenth with addresses,
// all with a sample so every cell is formatted.
TPortList MakeSwitch() {
  std::mt19937 random(42);
  std::uniform_real_distribution<double> rate(0, 1e9);
  TPortList ports;
  for (int i = 1; i <= kPorts; ++i) {
    auto port = std::make_unique<TPortInfo>();
    port->IfIndex = i;
    port->Name = "Gi" + std::to_string(i / 48 + 1) + "/0/" + std::to_string(i % 48 + 1);
    port->Descr = "GigabitEthernet" + std::to_string(i / 48 + 1) + "/0/" + std::to_string(i % 48 + 1);
    if (i % 3 == 0) port->Alias = "Server rack " + std::to_string(i % 40) + " uplink";
    if (i % 10 == 0) port->AddIp("10." + std::to_string(i / 256) + "." + std::to_string(i % 256) + ".1/24");
    port->OperStatus = i % 4 == 0 ? 2 : 1;
    port->SpeedBps = 1'000'000'000;
    port->Use64 = true;
    port->InBps = rate(random);
    port->OutBps = rate(random);
    port->PeakIn = port->InBps * 1.5;
    port->PeakOut = port->OutBps * 1.5;
    port->SumIn = port->InBps * 10;
    port->SumOut = port->OutBps * 10;
    port->SampleCount = 10;
    port->InErrDelta = static_cast<std::uint64_t>(i % 7);
    ports.push_back(std::move(port));
  }
  return ports;
}

const TPortList& Switch() {
  static const TPortList ports = MakeSwitch();
  return ports;
}

struct GridCase {
  const char* filter;
  bool onlyUp;
  TSortState sort;
};

// 0: index order, no filter; 1: rates descending; 2: names; 3: addresses; 4: a typed filter
// ("gi1/": the 47 ports of the first module) with only the up ports, 36 rows.
const GridCase kGridCases[] = {
    {"", false, {velorin::app::colIdx, false}},
    {"", false, {velorin::app::colIn, true}},
    {"", false, {velorin::app::colName, false}},
    {"", false, {velorin::app::colIpAddresses, false}},
    {"gi1/", true, {velorin::app::colIn, true}},
};

void SortBy(velorin::app::PortGrid& grid, TSortState sort) {
  while (grid.SortState() != sort) grid.GridHeaderClick(sort.Col);
}

void BM_RefreshGrid(benchmark::State& state) {
  const GridCase& c = kGridCases[state.range(0)];
  velorin::app::PortGrid grid;
  grid.resize(1320, 400);
  SortBy(grid, c.sort);
  const QString filter = QString::fromUtf8(c.filter);
  const TPortInfo* selected = Switch()[kPorts / 2].get();
  for (auto _ : state) {
    grid.RefreshGrid(Switch(), filter, c.onlyUp, selected);
    benchmark::DoNotOptimize(grid.Visible().data());
  }
  state.counters["rows"] = static_cast<double>(grid.Visible().size());
}
BENCHMARK(BM_RefreshGrid)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The same work without the view: filter, sort and the row snapshots.
void BM_RefreshLogicOnly(benchmark::State& state) {
  const GridCase& c = kGridCases[state.range(0)];
  const std::string filter = velorin::app::NormalizeFilterText(c.filter);
  for (auto _ : state) {
    auto visible = velorin::app::FilterPorts(Switch(), filter, c.onlyUp);
    velorin::app::SortVisible(visible, c.sort);
    std::vector<velorin::app::TGridRow> rows;
    rows.reserve(visible.size());
    for (const TPortInfo* port : visible) rows.push_back(velorin::app::MakeGridRow(*port));
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_RefreshLogicOnly)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// Reference: every cell text formatted and written into a QStandardItemModel, as a string grid
// refill would do it.
void BM_StandardModelRefill(benchmark::State& state) {
  QStandardItemModel model(kPorts, velorin::app::kGridColumnCount);
  for (auto _ : state) {
    for (int row = 0; row < kPorts; ++row) {
      const velorin::app::TGridRow snapshot = velorin::app::MakeGridRow(*Switch()[static_cast<std::size_t>(row)]);
      for (int col = 0; col < velorin::app::kGridColumnCount; ++col)
        model.setData(model.index(row, col), QString::fromStdString(velorin::app::CellText(snapshot, col)));
    }
  }
}
BENCHMARK(BM_StandardModelRefill)->Unit(benchmark::kMicrosecond);

// 3,600 samples on a 10 Gbit/s port: white noise over most of the axis (every segment a long
// zig-zag, the worst case for filling and stroking), or a random walk (steady traffic).
std::unique_ptr<TPortInfo> PortWithHistory(bool noisy) {
  auto port = std::make_unique<TPortInfo>();
  port->IfIndex = 10101;
  port->Name = "Te1/0/1";
  port->Descr = "TenGigabitEthernet1/0/1";
  port->Alias = "Core uplink";
  port->AddIp("10.0.0.1/30");
  port->SpeedBps = 10'000'000'000;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> rate(1e8, 6e9);
  std::normal_distribution<double> step(0, 2e7);
  double in = 3e9, out = 1e9;
  velorin::monitor::WallClockTime t{};
  for (int i = 0; i < kSamples; ++i) {
    if (noisy) {
      in = rate(random);
      out = rate(random);
    } else {
      in = std::clamp(in + step(random), 1e8, 6e9);
      out = std::clamp(out + step(random), 1e8, 6e9);
    }
    port->History.Append({t + std::chrono::seconds(i), in, out}, kSamples);
  }
  port->InBps = port->History.back().InBps;
  port->OutBps = port->History.back().OutBps;
  return port;
}

// Arguments: scale to the port's speed (0/1), noisy samples (0/1).
void BM_PaintChart(benchmark::State& state) {
  const auto port = PortWithHistory(state.range(1) != 0);
  QImage image(1320, 270, QImage::Format_ARGB32_Premultiplied);
  const velorin::app::TChartInput input{port.get(), state.range(0) != 0,
                                        velorin::app::TChartColors::FromTheme()};
  for (auto _ : state) {
    QPainter painter(&image);
    velorin::app::PaintChart(painter, QSizeF(image.size()), input);
  }
}
BENCHMARK(BM_PaintChart)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

// Reference: Qt's own drawing of the same two series as antialiased paths (area filled at 0.15,
// line stroked 1.5 wide), without axes or texts. Argument: noisy samples (0/1).
void BM_QtPaths(benchmark::State& state) {
  const auto port = PortWithHistory(state.range(0) != 0);
  QImage image(1320, 270, QImage::Format_ARGB32_Premultiplied);
  const velorin::app::TChartPlot plot{QRectF(92, 30, 1212, 216), kSamples, 1e10};
  QPainterPath lines[2], areas[2];
  for (int s = 0; s < 2; ++s) {
    for (int i = 0; i < kSamples; ++i) {
      const auto& sample = port->History[static_cast<std::size_t>(i)];
      const QPointF p(plot.ChartX(i), plot.ChartY(s == 0 ? sample.InBps : sample.OutBps));
      if (i == 0) {
        lines[s].moveTo(p);
        areas[s].moveTo(p.x(), plot.P.bottom());
      } else {
        lines[s].lineTo(p);
      }
      areas[s].lineTo(p);
    }
    areas[s].lineTo(plot.P.right(), plot.P.bottom());
    areas[s].closeSubpath();
  }
  for (auto _ : state) {
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(plot.P);
    for (int s = 0; s < 2; ++s) {
      const QColor color = s == 0 ? Qt::green : Qt::blue;
      painter.setOpacity(velorin::app::kChartAreaOpacity);
      painter.fillPath(areas[s], color);
      painter.setOpacity(1);
      painter.strokePath(lines[s], QPen(color, velorin::app::kChartLineWidth));
    }
  }
}
BENCHMARK(BM_QtPaths)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

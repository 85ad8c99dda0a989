#include "app/chart/chart_series.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace velorin::app {

namespace {

struct TPoint {
  double X, Y;
};

// Integral of the coverage of row [r, r + 1) by a band [y - h, y + h] (2h >= 1) as the band's
// centre y runs up from -infinity: the coverage rises over [r - h, r + 1 - h], stays 1 up to
// r + h and falls back to 0 at r + 1 + h.
double BandIntegral(double y, double r, double h) {
  const double p0 = r - h, p1 = r + 1 - h, p2 = r + h, p3 = r + 1 + h;
  if (y <= p0) return 0;
  if (y <= p1) return (y - p0) * (y - p0) / 2;
  if (y <= p2) return 0.5 + (y - p1);
  if (y <= p3) return 0.5 + (p2 - p1) + (y - p2) - (y - p2) * (y - p2) / 2;
  return (p2 - p1) + 1;
}

// Mean coverage of row r by the band while its centre moves evenly from ya to yb. A centre that
// hardly moves counts at its middle: the cheap case of flat stretches.
double BandRowCover(double r, double ya, double yb, double h) {
  if (std::fabs(yb - ya) < 0.125) {
    const double y = (ya + yb) / 2;
    return std::max(0.0, std::min(r + 1, y + h) - std::max(r, y - h));
  }
  return (BandIntegral(yb, r, h) - BandIntegral(ya, r, h)) / (yb - ya);
}

// Adds the area and the line of a series to a range of columns, one segment at a time.
// Coordinates are device pixels relative to the top left of out.Bounds.
class SeriesRaster {
 public:
  SeriesRaster(TSeriesColumns& out, double halfLine)
      : out_(out), halfLine_(halfLine), width_(static_cast<int>(out.Columns.size())),
        height_(out.Bounds.height()), runs_(out.LineCover.size(), 0.0f) {}

  void AddSegment(TPoint p0, TPoint p1) {
    const double dx = p1.X - p0.X, dy = p1.Y - p0.Y;
    if (!(dx > 0)) return;  // a vertical step: the neighbouring segments' ends cover it
    ForEachColumnPiece(p0, p1, [&](int c, double w, double ya, double yb) {
      TSeriesColumn& col = out_.Columns[static_cast<std::size_t>(c)];
      col.Width += w;
      col.SumY += w * ((ya + yb) / 2 + out_.Bounds.top());
    });
    if (std::fabs(dy) <= dx) {
      AddShallowLine(p0, p1, dy / dx);
    } else {
      AddSteepLine(p0, p1, dx / dy);
    }
  }

  // Adds the runs to the coverage: each column's running sum of run starts and ends.
  void Finish() {
    std::vector<float> running(static_cast<std::size_t>(width_), 0.0f);
    float* cover = out_.LineCover.data();
    const float* runs = runs_.data();
    for (int row = 0; row < height_; ++row) {
      for (std::size_t c = 0; c < running.size(); ++c) {
        running[c] += runs[c];
        cover[c] += running[c];
      }
      cover += width_;
      runs += width_;
    }
  }

 private:
  std::size_t Index(int column, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column);
  }

  void Add(int column, int row, double cover) {
    if (cover > 0) out_.LineCover[Index(column, row)] += static_cast<float>(cover);
  }

  // Calls fn(column, width, ya, yb) for the part of the segment in each column it crosses.
  template <typename Fn>
  void ForEachColumnPiece(TPoint p0, TPoint p1, Fn fn) const {
    const double slope = (p1.Y - p0.Y) / (p1.X - p0.X);
    const int first = std::max(static_cast<int>(std::floor(p0.X)), 0);
    const int last = std::min(static_cast<int>(std::ceil(p1.X)), width_) - 1;
    for (int c = first; c <= last; ++c) {
      const double a = std::max(p0.X, static_cast<double>(c));
      const double b = std::min(p1.X, c + 1.0);
      if (b > a) fn(c, b - a, p0.Y + (a - p0.X) * slope, p0.Y + (b - p0.X) * slope);
    }
  }

  // Mostly horizontal: in each column the stroke is a band of its vertical thickness.
  void AddShallowLine(TPoint p0, TPoint p1, double slope) {
    const double h = halfLine_ * std::sqrt(1 + slope * slope);
    ForEachColumnPiece(p0, p1, [&](int c, double w, double ya, double yb) {
      const int firstRow = std::max(static_cast<int>(std::floor(std::min(ya, yb) - h)), 0);
      const int endRow = std::min(static_cast<int>(std::ceil(std::max(ya, yb) + h)), height_);
      for (int row = firstRow; row < endRow; ++row) Add(c, row, w * BandRowCover(row, ya, yb, h));
    });
  }

  // Mostly vertical: the same with rows and columns swapped, so the stroke keeps its width and
  // its edges are smooth across columns. The segment is cut into stretches along which its
  // centre moves at most a quarter of a pixel sideways; each stretch covers its columns evenly
  // from top to bottom.
  void AddSteepLine(TPoint p0, TPoint p1, double inverseSlope) {
    if (p1.Y < p0.Y) std::swap(p0, p1);
    const double h = halfLine_ * std::sqrt(1 + inverseSlope * inverseSlope);
    const int stretches = std::max(1, static_cast<int>(std::ceil(std::fabs(p1.X - p0.X) * 4)));
    const double step = (p1.Y - p0.Y) / stretches;
    for (int k = 0; k < stretches; ++k) {
      const double ya = p0.Y + k * step;
      const double yb = k + 1 == stretches ? p1.Y : ya + step;
      const double x = p0.X + ((ya + yb) / 2 - p0.Y) * inverseSlope;
      const int firstCol = std::max(static_cast<int>(std::floor(x - h)), 0);
      const int endCol = std::min(static_cast<int>(std::ceil(x + h)), width_);
      for (int c = firstCol; c < endCol; ++c) {
        const double weight = std::min(c + 1.0, x + h) - std::max(static_cast<double>(c), x - h);
        if (weight > 0) AddSpan(c, ya, yb, weight);
      }
    }
  }

  // Adds `weight` to the rows of column c between y = top and y = bottom, in proportion to how
  // much of each row lies between them. The whole rows in between are a run (see Finish).
  void AddSpan(int c, double top, double bottom, double weight) {
    const int firstRow = std::max(static_cast<int>(std::floor(top)), 0);
    const int endRow = std::min(static_cast<int>(std::ceil(bottom)), height_);
    if (firstRow >= endRow) return;
    const auto part = [&](int row) {
      return weight * (std::min(bottom, row + 1.0) - std::max(top, static_cast<double>(row)));
    };
    Add(c, firstRow, part(firstRow));
    if (endRow - 1 == firstRow) return;
    Add(c, endRow - 1, part(endRow - 1));
    if (endRow - 1 > firstRow + 1) {
      runs_[Index(c, firstRow + 1)] += static_cast<float>(weight);
      runs_[Index(c, endRow - 1)] -= static_cast<float>(weight);
    }
  }

  TSeriesColumns& out_;
  double halfLine_;
  int width_;
  int height_;
  std::vector<float> runs_;
};

// Every channel of a premultiplied pixel times a/255, two channels per multiplication.
std::uint32_t ByteMul(std::uint32_t x, std::uint32_t a) {
  std::uint32_t t = (x & 0xff00ffu) * a;
  t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
  x = ((x >> 8) & 0xff00ffu) * a;
  x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
  return x | t;
}

std::uint32_t ToByte(double fraction) {
  return static_cast<std::uint32_t>(std::clamp(fraction, 0.0, 1.0) * 255 + 0.5);
}

// `color` (straight ARGB) at `alpha` (0..1) as a premultiplied pixel.
std::uint32_t Premultiplied(TAlphaColor color, double alpha) {
  return ByteMul((color & 0x00ffffffu) | 0xff000000u, ToByte(AlphaOf(color) / 255.0 * alpha));
}

// Source-over of a premultiplied pixel. Most of the layer is still empty when the first series
// goes in, and most line pixels are opaque.
void Over(std::uint32_t& pixel, std::uint32_t src) {
  const std::uint32_t alpha = src >> 24;
  pixel = (pixel == 0 || alpha == 255) ? src : src + ByteMul(pixel, 255 - alpha);
}

// Each column's area: the rows it fills whole from `Full` on, and the row above, which it
// covers in part. A column only partly under the curve (at the plot's ends) gets that share.
struct TAreaColumn {
  int Full = 0;
  std::uint32_t Whole = 0;
  std::uint32_t Part = 0;
};

TAreaColumn AreaColumn(const TSeriesColumn& col, double top, double bottom, std::uint32_t area, int height) {
  if (col.Width <= 0) return {height, 0, 0};
  const double areaTop = std::clamp(col.SumY / col.Width - top, 0.0, bottom);
  const std::uint32_t share = ToByte(col.Width);
  TAreaColumn a;
  a.Whole = share == 255 ? area : ByteMul(area, share);
  a.Full = static_cast<int>(std::ceil(areaTop));
  if (a.Full > 0) a.Part = ByteMul(a.Whole, ToByte(std::min(static_cast<double>(a.Full), bottom) - areaTop));
  return a;
}

// The sample's point in device pixels relative to `origin`, kept inside the plot's height.
TPoint SamplePoint(const TChartPlot& plot, const monitor::TrafficHistory& history, int i, bool isIn,
                   double scale, QPoint origin) {
  const monitor::TTrafficSample& s = history[static_cast<std::size_t>(i)];
  double y = plot.ChartY(isIn ? s.InBps : s.OutBps);
  if (!(y <= plot.P.bottom())) y = plot.P.bottom();  // negative or not a number
  return {plot.ChartX(i) * scale - origin.x(), y * scale - origin.y()};
}

}  // namespace

QRect SeriesBounds(const TChartPlot& plot, double scale) {
  const int left = static_cast<int>(std::floor(plot.P.left() * scale));
  const int top = static_cast<int>(std::floor(plot.P.top() * scale));
  const int right = static_cast<int>(std::ceil(plot.P.right() * scale));
  const int bottom = static_cast<int>(std::ceil(plot.P.bottom() * scale));
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

TSeriesColumns SeriesColumns(const TChartPlot& plot, const monitor::TrafficHistory& history, bool isIn,
                             double scale, int firstColumn, int endColumn) {
  const QRect all = SeriesBounds(plot, scale);
  firstColumn = std::max(firstColumn, 0);
  endColumn = std::min(endColumn, all.width());
  TSeriesColumns out;
  out.Bounds = QRect(all.left() + firstColumn, all.top(), std::max(endColumn - firstColumn, 0), all.height());
  const auto width = static_cast<std::size_t>(out.Bounds.width());
  out.Columns.resize(width);
  out.LineCover.assign(width * static_cast<std::size_t>(std::max(out.Bounds.height(), 0)), 0.0f);
  const int n = std::min(plot.n, static_cast<int>(history.size()));
  if (n < 2 || out.Columns.empty() || out.Bounds.height() <= 0) return out;

  // Only the segments that reach these columns, the line's width and a pixel around them.
  const double halfLine = kChartLineWidth * scale / 2;
  const double step = plot.P.width() * scale / (n - 1);
  const double margin = 2 + 2 * halfLine;
  const double from = (out.Bounds.left() - margin - plot.P.left() * scale) / step;
  const double to = (out.Bounds.left() + out.Bounds.width() + margin - plot.P.left() * scale) / step;
  const int first = std::clamp(static_cast<int>(std::floor(from)), 0, n - 1);
  const int last = std::clamp(static_cast<int>(std::ceil(to)), 0, n - 1);

  SeriesRaster raster(out, halfLine);
  TPoint previous = SamplePoint(plot, history, first, isIn, scale, out.Bounds.topLeft());
  for (int i = first + 1; i <= last; ++i) {
    const TPoint point = SamplePoint(plot, history, i, isIn, scale, out.Bounds.topLeft());
    raster.AddSegment(previous, point);
    previous = point;
  }
  raster.Finish();
  return out;
}

TSeriesColumns SeriesColumns(const TChartPlot& plot, const monitor::TrafficHistory& history, bool isIn,
                             double scale) {
  return SeriesColumns(plot, history, isIn, scale, 0, SeriesBounds(plot, scale).width());
}

void BlendSeries(QImage& layer, const TSeriesColumns& columns, double plotBottom, double scale,
                 TAlphaColor color) {
  if (layer.format() != QImage::Format_ARGB32_Premultiplied) return;
  const int width = std::min(static_cast<int>(columns.Columns.size()), layer.width());
  const int height = std::min(columns.Bounds.height(), layer.height());
  if (width <= 0 || height <= 0 || columns.LineCover.size() < columns.Columns.size() * static_cast<std::size_t>(height))
    return;
  const double bottom = plotBottom * scale - columns.Bounds.top();
  const int areaEnd = std::min(height, static_cast<int>(std::ceil(bottom)));
  const std::uint32_t line = Premultiplied(color, 1.0);
  std::vector<TAreaColumn> areas(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) {
    areas[static_cast<std::size_t>(x)] = AreaColumn(columns.Columns[static_cast<std::size_t>(x)], columns.Bounds.top(),
                                                    bottom, Premultiplied(color, kChartAreaOpacity), height);
  }
  for (int row = 0; row < height; ++row) {
    auto* pixels = reinterpret_cast<std::uint32_t*>(layer.scanLine(row));
    const float* cover = columns.LineCover.data() + static_cast<std::size_t>(row) * columns.Columns.size();
    for (int x = 0; x < width; ++x) {
      const TAreaColumn& a = areas[static_cast<std::size_t>(x)];
      if (row < areaEnd) {
        if (row >= a.Full) {
          Over(pixels[x], a.Whole);
        } else if (row == a.Full - 1 && a.Part != 0) {
          Over(pixels[x], a.Part);
        }
      }
      if (cover[x] >= 1.0f) {
        Over(pixels[x], line);
      } else if (cover[x] > 0.0f) {
        Over(pixels[x], ByteMul(line, ToByte(cover[x])));
      }
    }
  }
}

}  // namespace velorin::app

/*
 * Draws the compound map as coloured dots. mapBounds picks the shown range of the finite points by
 * percentiles. mapPlotFrame centres that range, at one scale for both axes, in the area below the
 * title and legend. thinnedMap reduces the points to one owning group per pixel. drawMapPlot
 * computes the frame, draws the border, title and legend, then the thinned dots. Both mapPlotFrame
 * and drawMapPlot measure the title and legend in the same fonts, so they agree on where the area
 * starts.
 */
#include "map_plot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

#include "pixel_round.h"

namespace molview {

namespace {

const Font kLegendFont{"Liberation Sans", 8, kBlack};
const Font kTitleFont{"Liberation Sans", 9, kBlack};
constexpr std::int32_t kGap = 4;
constexpr std::int32_t kDot = 1;  // a dot covers its pixel and this many around it
// Marks a pixel that no compound has landed on.
constexpr std::uint8_t kEmpty = 0xFF;

// Fills the square of side 2r + 1 around p as two triangles split along the diagonal from a to c.
void dot(Canvas& canvas, PixelPoint p, std::int32_t r) {
  const PixelPoint a{p.x - r, p.y - r}, b{p.x + r, p.y - r}, c{p.x + r, p.y + r}, d{p.x - r, p.y + r};
  const PixelPoint upper[3] = {a, b, c}, lower[3] = {a, c, d};
  canvas.polygon(upper);
  canvas.polygon(lower);
}

// numpy's linear percentile of values (reordered here), without a full sort: a map may hold
// millions of points.
double percentile(std::vector<double>& values, double q) {
  // values must not be empty; mapBounds only calls with at least one point. Example: 11 values and
  // q = 0.99 give h = 9.9 and lo = 9, so the result is v9 + 0.9 * (v10 - v9).
  const double h = static_cast<double>(values.size() - 1) * q;
  const auto lo = static_cast<std::size_t>(h);
  const auto at = values.begin() + static_cast<std::ptrdiff_t>(lo);
  // After nth_element every element past at is at least *at, so the smallest of them is the next
  // value in sorted order.
  std::nth_element(values.begin(), at, values.end());
  // When lo is the last index (a single value, or q = 1), there is nothing to interpolate toward.
  if (lo + 1 >= values.size()) return *at;
  const double next = *std::min_element(at + 1, values.end());
  return *at + (h - static_cast<double>(lo)) * (next - *at);
}

// The middle 98 % of values and a tenth of that span on each side, at least 1e-6 wide.
std::pair<double, double> shownRange(std::vector<double>& values) {
  double lo = percentile(values, 0.01), hi = percentile(values, 0.99);
  // Example: lo = 0 and hi = 10 give a pad of 1, so the range is -1 to 11.
  const double pad = 0.1 * (hi - lo);
  lo -= pad, hi += pad;
  constexpr double kMinSpan = 1e-6;
  // When all points are equal the span is 0; widening it keeps mapPlotFrame from dividing by zero.
  if (hi - lo < kMinSpan) {
    const double mid = (lo + hi) / 2;
    lo = mid - kMinSpan / 2, hi = mid + kMinSpan / 2;
  }
  return {lo, hi};
}

}  // namespace

std::optional<MapBounds> mapBounds(const std::vector<float>& x, const std::vector<float>& y) {
  std::vector<double> xs, ys;
  // Only points finite on both axes count. Entries past the shorter of x and y are ignored.
  for (std::size_t i = 0; i < x.size() && i < y.size(); ++i)
    if (std::isfinite(x[i]) && std::isfinite(y[i])) xs.push_back(x[i]), ys.push_back(y[i]);
  if (xs.empty()) return std::nullopt;
  MapBounds b;
  std::tie(b.lowX, b.highX) = shownRange(xs);
  std::tie(b.lowY, b.highY) = shownRange(ys);
  return b;
}

PixelPoint MapPlotFrame::toPixel(double x, double y) const {
  // right and bottom are exclusive, hence the -1. Example: left 4 and right 104 give a middle of
  // 53.5.
  const double midX = (area.left + area.right - 1) / 2.0, midY = (area.top + area.bottom - 1) / 2.0;
  // Rows grow downward while map y grows upward, so y is subtracted.
  return {pixRound(midX + (x - centreX) * scale), pixRound(midY - (y - centreY) * scale)};
}

MapPlotFrame mapPlotFrame(const MapPlotData& data, Canvas& canvas, std::int32_t width, std::int32_t height) {
  canvas.font = kTitleFont;
  const std::int32_t titleH = canvas.textHeight("Mg");
  canvas.font = kLegendFont;
  const std::int32_t legendH = canvas.textHeight("Mg");
  MapPlotFrame f;
  // The max keeps the area at least one pixel wide and high, however small the picture.
  f.area = {kGap, kGap + titleH + kGap + legendH + kGap, std::max(kGap + 1, width - kGap),
            std::max(kGap + titleH + kGap + legendH + kGap + 1, height - kGap)};
  const std::optional<MapBounds> b = mapBounds(data.x, data.y);
  // With no point to show, the frame keeps centre 0 and scale 1.
  if (!b) return f;  // nothing on the map
  f.centreX = (b->lowX + b->highX) / 2;
  f.centreY = (b->lowY + b->highY) / 2;
  // Room for the dots' own size inside the border.
  const double w = std::max(1, f.area.right - f.area.left - 3 - 2 * kDot - 1);
  const double h = std::max(1, f.area.bottom - f.area.top - 3 - 2 * kDot - 1);
  // The smaller scale makes both ranges fit.
  f.scale = std::min(w / (b->highX - b->lowX), h / (b->highY - b->lowY));
  return f;
}

std::vector<MapDot> thinnedMap(const MapPlotData& data, const MapPlotFrame& frame) {
  const PixelRect& a = frame.area;
  const std::int32_t w = std::max(0, a.right - a.left), h = std::max(0, a.bottom - a.top);
  std::vector<std::uint8_t> owner(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), kEmpty);
  for (std::size_t i = 0; i < data.x.size() && i < data.group.size(); ++i) {
    if (!std::isfinite(data.x[i]) || !std::isfinite(data.y[i]) || data.group[i] >= data.groups.size()) continue;
    const PixelPoint p = frame.toPixel(data.x[i], data.y[i]);
    // Points beyond the shown bounds can map outside the area and are dropped.
    if (p.x < a.left || p.x >= a.right || p.y < a.top || p.y >= a.bottom) continue;
    std::uint8_t& o = owner[static_cast<std::size_t>(p.y - a.top) * static_cast<std::size_t>(w) +
                            static_cast<std::size_t>(p.x - a.left)];
    // The higher group index wins, as a later group's dot would cover an earlier one.
    if (o == kEmpty || data.group[i] > o) o = data.group[i];
  }
  std::vector<MapDot> dots;
  // Dots come out group by group, row by row, so drawMapPlot changes its pen once per group.
  for (std::size_t g = 0; g < data.groups.size(); ++g)
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w; ++x)
        if (owner[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] == g)
          dots.push_back({{a.left + x, a.top + y}, static_cast<std::uint8_t>(g)});
  return dots;
}

MapPlotFrame drawMapPlot(const MapPlotData& data, Canvas& canvas, std::int32_t width, std::int32_t height) {
  const MapPlotFrame f = mapPlotFrame(data, canvas, width, height);
  const PixelRect& a = f.area;
  canvas.pen = Pen{kSilver, 1, PenStyle::Solid};
  canvas.moveTo(a.left, a.top);
  canvas.lineTo(a.right - 1, a.top);
  canvas.lineTo(a.right - 1, a.bottom - 1);
  canvas.lineTo(a.left, a.bottom - 1);
  canvas.lineTo(a.left, a.top);

  canvas.font = kTitleFont;
  canvas.brush = Brush{kWhite, BrushStyle::Clear};
  // The title is centred and starts at the left edge when it is wider than the picture.
  canvas.textOut(std::max(0, (width - canvas.textWidth(data.title)) / 2), kGap, data.title);
  const std::int32_t titleH = canvas.textHeight("Mg");

  // The legend: a dot and "name (count)" for each group, left to right.
  std::vector<std::size_t> counts(data.groups.size(), 0);
  // Counts use the same filter as the dots but include points outside the shown area.
  for (std::size_t i = 0; i < data.x.size() && i < data.group.size(); ++i)
    if (std::isfinite(data.x[i]) && std::isfinite(data.y[i]) && data.group[i] < counts.size()) ++counts[data.group[i]];
  canvas.font = kLegendFont;
  const std::int32_t legendH = canvas.textHeight("Mg");
  std::int32_t x = kGap;
  const std::int32_t y = kGap + titleH + kGap;
  for (std::size_t g = 0; g < data.groups.size(); ++g) {
    const MapPlotGroup& group = data.groups[g];
    canvas.pen = Pen{group.color, 1, PenStyle::Solid};
    canvas.brush = Brush{group.color, BrushStyle::Solid};
    dot(canvas, {x + 3, y + legendH / 2}, 2);
    canvas.brush = Brush{kWhite, BrushStyle::Clear};
    const std::string label = group.name + " (" + std::to_string(counts[g]) + ")";
    canvas.textOut(x + 9, y, label);
    x += 9 + canvas.textWidth(label) + 3 * kGap;
  }

  // Starting at kEmpty forces the pen and brush to be set before the first dot.
  std::uint8_t current = kEmpty;
  for (const MapDot& d : thinnedMap(data, f)) {
    if (d.group != current) {
      current = d.group;
      canvas.pen = Pen{data.groups[current].color, 1, PenStyle::Solid};
      canvas.brush = Brush{data.groups[current].color, BrushStyle::Solid};
    }
    dot(canvas, d.at, kDot);
  }
  return f;
}

}  // namespace molview

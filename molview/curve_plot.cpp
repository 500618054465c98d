/*
 * Draws a curve plot on a Canvas whose both axes run from 0 to 1. curvePlotFrame sizes the plot
 * area from font metrics. drawCurvePlot paints the grid, frame, ticks, axis labels, title,
 * optional diagonal and curve, then returns that frame. nearestCurvePoint uses the same
 * CurvePlotFrame::toPixel mapping, so hit tests should receive the frame returned by the drawing.
 * thinnedCurve shrinks each run of points sharing a pixel column to at most four pixels before
 * drawing.
 */
#include "curve_plot.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace molview {

namespace {
constexpr int kTicks = 5;  // intervals: ticks at 0, 0.2, ..., 1
constexpr std::int32_t kTickLength = 4;
constexpr std::int32_t kGap = 4;
const Font kPlotFont{"Liberation Sans", 8, kBlack};
const Font kTitleFont{"Liberation Sans", 9, kBlack};

std::int32_t roundPixel(double v) { return static_cast<std::int32_t>(std::lround(v)); }

void line(Canvas& c, PixelPoint a, PixelPoint b) {
  c.moveTo(a.x, a.y);
  c.lineTo(b.x, b.y);
}
}  // namespace

// Rounds to tenths and prints one decimal, e.g. 0.6 gives 6 tenths and "0.6"; used for the tick
// values 0 to 1.
std::string tickLabel(double value) {
  const long tenths = std::lround(value * 10);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// Values outside 0..1 are clamped onto the border. For example, with left 40 and right 240, x =
// 0.5 maps to 40 + 100 = 140. y is measured upwards from the bottom edge.
PixelPoint CurvePlotFrame::toPixel(double x, double y) const {
  const double w = area.right - area.left;
  const double h = area.bottom - area.top;
  return {area.left + roundPixel(std::clamp(x, 0.0, 1.0) * w),
          area.bottom - roundPixel(std::clamp(y, 0.0, 1.0) * h)};
}

CurvePlotFrame curvePlotFrame(Canvas& canvas, std::int32_t width, std::int32_t height) {
  // Tick metrics come from the plot font and title height from the title font, and the canvas is
  // left with the title font set.
  canvas.font = kPlotFont;
  const std::int32_t textH = canvas.textHeight("0.0");
  const std::int32_t tickW = canvas.textWidth("0.0");
  canvas.font = kTitleFont;
  const std::int32_t titleH = canvas.textHeight("Ag");
  CurvePlotFrame f;
  // The left margin holds a gap, the upward y title (textH wide), a gap, a tick label, a gap and a
  // tick. The bottom leaves room for a tick, the tick label row, a gap and the x label row.
  f.area.left = kGap + textH + kGap + tickW + kGap + kTickLength;
  f.area.top = kGap + titleH + kGap + textH / 2;
  // Half a label is left on the right so the centred "1.0" fits. The max keeps the area at least
  // one pixel wide and high on tiny canvases.
  f.area.right = std::max(f.area.left + 1, width - 1 - kGap - tickW / 2);
  f.area.bottom = std::max(f.area.top + 1, height - 1 - kGap - textH - kGap - textH - kTickLength);
  return f;
}

std::vector<PixelPoint> thinnedCurve(const std::vector<CurvePlotPoint>& points, const CurvePlotFrame& frame) {
  std::vector<PixelPoint> out;
  auto emit = [&out](PixelPoint p) {
    // Repeats of the last emitted pixel are dropped, so a run of one point adds it once.
    if (out.empty() || !(out.back() == p)) out.push_back(p);
  };
  // For example, a column whose points fall at y 50, 60, 45, 55 gives first 50, low 60 (index 1),
  // high 45 (index 2) and last 55. The emitted order is then 50, 60, 45, 55.
  std::size_t i = 0;
  while (i < points.size()) {
    const PixelPoint first = frame.toPixel(points[i].x, points[i].y);
    PixelPoint low = first, high = first, last = first;
    std::size_t lowAt = i, highAt = i;
    std::size_t j = i + 1;
    for (; j < points.size(); ++j) {
      const PixelPoint p = frame.toPixel(points[j].x, points[j].y);
      if (p.x != first.x) break;
      if (p.y > low.y) low = p, lowAt = j;  // pixel y grows downwards
      if (p.y < high.y) high = p, highAt = j;
      last = p;
    }
    emit(first);
    // The extremes in the order the curve reaches them, so the drawn path keeps its shape.
    if (lowAt < highAt) {
      emit(low);
      emit(high);
    } else {
      emit(high);
      emit(low);
    }
    emit(last);
    i = j;
  }
  return out;
}

CurvePlotFrame drawCurvePlot(const CurvePlotData& data, Canvas& canvas, std::int32_t width,
                             std::int32_t height) {
  const CurvePlotFrame frame = curvePlotFrame(canvas, width, height);
  const PixelRect& a = frame.area;

  // Grid lines first so the axes and the curve lie over them.
  canvas.pen = Pen{kGridColor, 1, PenStyle::Solid};
  // Only the inner lines at 0.2 to 0.8 are drawn here; the frame below draws the border.
  for (int k = 1; k < kTicks; ++k) {
    const double v = static_cast<double>(k) / kTicks;
    line(canvas, frame.toPixel(v, 0), frame.toPixel(v, 1));
    line(canvas, frame.toPixel(0, v), frame.toPixel(1, v));
  }

  canvas.pen = Pen{kBlack, 1, PenStyle::Solid};
  // A clear brush keeps the labels from painting opaque cells over the grid.
  canvas.brush = Brush{kWhite, BrushStyle::Clear};
  canvas.moveTo(a.left, a.top);
  canvas.lineTo(a.right, a.top);
  canvas.lineTo(a.right, a.bottom);
  canvas.lineTo(a.left, a.bottom);
  canvas.lineTo(a.left, a.top);

  canvas.font = kPlotFont;
  const std::int32_t textH = canvas.textHeight("0.0");
  for (int k = 0; k <= kTicks; ++k) {
    const double v = static_cast<double>(k) / kTicks;
    const std::string label = tickLabel(v);
    const std::int32_t w = canvas.textWidth(label);
    const PixelPoint bx = frame.toPixel(v, 0);
    line(canvas, bx, {bx.x, bx.y + kTickLength});
    canvas.textOut(bx.x - w / 2, bx.y + kTickLength + 1, label);
    const PixelPoint ly = frame.toPixel(0, v);
    line(canvas, ly, {ly.x - kTickLength, ly.y});
    // y tick labels end one pixel before the tick and are centred on it vertically.
    canvas.textOut(ly.x - kTickLength - 1 - w, ly.y - textH / 2, label);
  }
  // Axis labels: x centred below the ticks; y reading upwards at the left, centred on the axis.
  const std::int32_t xw = canvas.textWidth(data.xLabel);
  canvas.textOut((a.left + a.right - xw) / 2, a.bottom + kTickLength + 1 + textH + kGap, data.xLabel);
  const std::int32_t yw = canvas.textWidth(data.yLabel);
  // The upward text box is textH wide, so x = kGap sets it inside the left margin. The max keeps
  // it from starting above the canvas.
  canvas.verticalTextOut(kGap, std::max(0, (a.top + a.bottom - yw) / 2), data.yLabel);

  canvas.font = kTitleFont;
  const std::string* title = &data.title;
  // The short title is used only when one is given and the full title is wider than the canvas
  // minus both gaps.
  if (!data.shortTitle.empty() && canvas.textWidth(data.title) > width - 2 * kGap) title = &data.shortTitle;
  const std::int32_t tw = canvas.textWidth(*title);
  // Centred over the plot, pushed left where it would run off the right edge.
  const std::int32_t tx = std::min((a.left + a.right - tw) / 2, width - kGap - tw);
  // The max pins a title wider than the canvas to its left edge.
  canvas.textOut(std::max(0, tx), kGap, *title);

  if (data.diagonal) {
    canvas.pen = Pen{kDiagonalColor, 1, PenStyle::Dot};
    line(canvas, frame.toPixel(0, 0), frame.toPixel(1, 1));
  }

  const std::vector<PixelPoint> path = thinnedCurve(data.points, frame);
  // With no points, only the frame, labels and optional diagonal are drawn.
  if (path.empty()) return frame;
  canvas.pen = Pen{kCurveColor, 2, PenStyle::Solid};
  canvas.moveTo(path.front().x, path.front().y);
  // A single pixel goes through lineTo as a zero-length line.
  if (path.size() == 1) canvas.lineTo(path.front().x, path.front().y);
  for (std::size_t k = 1; k < path.size(); ++k) canvas.lineTo(path[k].x, path[k].y);
  return frame;
}

std::optional<std::size_t> nearestCurvePoint(const CurvePlotData& data, const CurvePlotFrame& frame,
                                             PixelPoint at) {
  std::optional<std::size_t> best;
  double bestD = std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < data.points.size(); ++k) {
    const PixelPoint p = frame.toPixel(data.points[k].x, data.points[k].y);
    // Uses the same clamped pixels as the drawing; squared distances suffice because only their
    // order matters. Ties keep the earlier point, and with no points the result is empty.
    const double dx = p.x - at.x, dy = p.y - at.y;
    const double d = dx * dx + dy * dy;
    if (d < bestD) bestD = d, best = k;
  }
  return best;
}

}  // namespace molview

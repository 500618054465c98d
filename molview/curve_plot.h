// A curve on unit axes (ROC, precision-recall) drawn on the canvas: frame, ticks, labels, title,
// an optional chance diagonal and the curve thinned to the pixels it covers. Plain data in, so
// the batch tool, the window and the tests draw the same picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "canvas.h"

namespace molview {

// One point of the curve with everything the readout shows; x and y are its place on the axes.
struct CurvePlotPoint {
  double x = 0;
  double y = 0;
  double threshold = 0;
  double sensitivity = 0;
  double specificity = 0;
  double precision = 0;
};

struct CurvePlotData {
  std::string title;
  std::string shortTitle;  // drawn instead where the title is wider than the picture
  std::string xLabel;
  std::string yLabel;
  std::vector<CurvePlotPoint> points;  // drawn in this order
  bool diagonal = false;               // the chance line from (0,0) to (1,1)
};

// Where the unit square lands in a picture of a given size. x = 0 maps to left, x = 1 to
// right; y = 0 maps to bottom, y = 1 to top (pixels, inclusive).
struct CurvePlotFrame {
  PixelRect area;
  PixelPoint toPixel(double x, double y) const;
};

inline constexpr Color kCurveColor = 0xB06010;     // a blue
inline constexpr Color kDiagonalColor = 0x808080;  // grey
inline constexpr Color kGridColor = 0xE0E0E0;

// The frame for a width x height picture: room left for the tick labels and the y label, below
// for the tick labels and the x label, above for the title.
CurvePlotFrame curvePlotFrame(Canvas& canvas, std::int32_t width, std::int32_t height);

// The curve's pixels as drawn: consecutive points on the same pixel column collapse to the
// first, lowest, highest and last of them, so 100,000 points cost a few per column.
std::vector<PixelPoint> thinnedCurve(const std::vector<CurvePlotPoint>& points, const CurvePlotFrame& frame);

// Draws the whole plot on a white background the caller has already cleared; returns the frame
// it drew in, where the points land.
CurvePlotFrame drawCurvePlot(const CurvePlotData& data, Canvas& canvas, std::int32_t width,
                             std::int32_t height);

// The point nearest to a pixel (for the mouse readout); none without points.
std::optional<std::size_t> nearestCurvePoint(const CurvePlotData& data, const CurvePlotFrame& frame,
                                             PixelPoint at);

// "0.0", "0.2", ... the tick labels, one decimal.
std::string tickLabel(double value);

}  // namespace molview

// The map of chemical space drawn on the canvas: one dot per compound, coloured by its group
// (right, wrong, no prediction, ...), with a title and a legend. The dots are thinned to the
// pixels they cover, so 100,000 compounds cost no more than the picture has pixels. Plain data
// in, so the batch tool, the window and the tests draw the same picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

namespace molview {

struct MapPlotGroup {
  std::string name;  // in the legend, with its count
  Color color = kBlack;
};

struct MapPlotData {
  std::string title;
  std::vector<float> x, y;          // per compound; NaN: not on the map
  std::vector<std::uint8_t> group;  // per compound, an index into groups
  std::vector<MapPlotGroup> groups; // drawn in this order: a later group's dot covers an earlier one
};

// Where map coordinates land: one scale for both axes (distances keep their meaning), the
// points' bounding box centred in area; y up.
struct MapPlotFrame {
  PixelRect area;
  double centreX = 0, centreY = 0, scale = 1;
  PixelPoint toPixel(double x, double y) const;
};

inline constexpr Color kMapRightColor = 0x3C9C2C;  // green
inline constexpr Color kMapWrongColor = 0x2020D8;  // red
inline constexpr Color kMapNoneColor = 0xA0A0A0;   // grey

MapPlotFrame mapPlotFrame(const MapPlotData& data, Canvas& canvas, std::int32_t width, std::int32_t height);

struct MapDot {
  PixelPoint at;
  std::uint8_t group = 0;
  friend bool operator==(const MapDot&, const MapDot&) = default;
};

// One dot per pixel the compounds cover, of the last group drawn there; in drawing order.
std::vector<MapDot> thinnedMap(const MapPlotData& data, const MapPlotFrame& frame);

// Draws the whole map on a white background the caller has already cleared; returns its frame.
MapPlotFrame drawMapPlot(const MapPlotData& data, Canvas& canvas, std::int32_t width, std::int32_t height);

}  // namespace molview

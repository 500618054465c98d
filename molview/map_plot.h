// The map of chemical space drawn on the canvas: one dot per compound, coloured by its group
// (right, wrong, no prediction, ...), with a title and a legend. The dots are thinned to the
// pixels they cover, so 100,000 compounds cost no more than the picture has pixels. Plain data
// in, so the batch tool, the window and the tests draw the same picture.
#pragma once

#include <cstdint>
#include <optional>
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

// The map's colours, the tool's picture and the window's alike (canvas colours are 0xBBGGRR).
inline constexpr Color kMapRightColor = 0x2CA02C;  // green, 44 160 44
inline constexpr Color kMapWrongColor = 0x2827D6;  // red, 214 39 40
inline constexpr Color kMapNoneColor = 0x969696;   // grey, no prediction

// The part of the map a picture or a view shows at first, the tool's picture and the window's
// alike: the middle 98 % of the points on each axis (numpy's linear 1 % and 99 % percentiles)
// and a tenth of that span more on each side, so that a few far islands do not squeeze the rest
// into the middle. Each span is at least 1e-6; nullopt when no point has a place.
struct MapBounds {
  double lowX = 0, highX = 0, lowY = 0, highY = 0;
};
std::optional<MapBounds> mapBounds(const std::vector<float>& x, const std::vector<float>& y);

// Where map coordinates land: one scale for both axes (distances keep their meaning), the
// map's bounds centred in area; y up. Points outside the bounds may fall outside the area.
struct MapPlotFrame {
  PixelRect area;
  double centreX = 0, centreY = 0, scale = 1;
  PixelPoint toPixel(double x, double y) const;
};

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

// The map plot on the recording canvas: where compounds land (one scale for both axes, y up),
// the thinning to one dot per pixel with the later group on top, compounds without a place left
// out, and the legend's counts.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "map_plot.h"
#include "recording_canvas.h"

using namespace molview;

namespace {

constexpr std::int32_t kW = 300, kH = 200;

MapPlotData Plot(std::vector<float> X, std::vector<float> Y, std::vector<std::uint8_t> G) {
  MapPlotData D;
  D.title = "Map";
  D.x = std::move(X);
  D.y = std::move(Y);
  D.group = std::move(G);
  D.groups = {{"none", kMapNoneColor}, {"right", kMapRightColor}, {"wrong", kMapWrongColor}};
  return D;
}

// The centre of each dot drawn (two triangles per dot), with its colour.
std::vector<std::pair<PixelPoint, Color>> Dots(const RecordingCanvas& C, const MapPlotFrame& F) {
  std::vector<std::pair<PixelPoint, Color>> Out;
  for (std::size_t I = 0; I + 1 < C.primitives.size(); ++I) {
    const Primitive& P = C.primitives[I];
    if (P.kind != PrimitiveKind::Polygon || P.points[0].y < F.area.top) continue;  // not the legend's
    Out.push_back({{(P.points[0].x + P.points[1].x) / 2, (P.points[0].y + P.points[2].y) / 2}, P.brush.color});
    ++I;  // its second triangle
  }
  return Out;
}

TEST(MapPlot, OneScaleForBothAxesWithYUp) {
  RecordingCanvas C;
  const MapPlotData D = Plot({0, 10, 10}, {0, 0, 5}, {1, 1, 1});
  const MapPlotFrame F = mapPlotFrame(D, C, kW, kH);
  const PixelPoint A = F.toPixel(0, 0), B = F.toPixel(10, 0), Top = F.toPixel(10, 5);
  EXPECT_EQ(A.y, B.y);
  EXPECT_LT(Top.y, B.y);  // larger y is higher up
  EXPECT_NEAR(double(B.x - A.x) / 10, double(B.y - Top.y) / 5, 0.3);
  for (const PixelPoint P : {A, B, Top}) {
    EXPECT_GT(P.x, F.area.left);
    EXPECT_LT(P.x, F.area.right - 1);
    EXPECT_GT(P.y, F.area.top);
    EXPECT_LT(P.y, F.area.bottom - 1);
  }
}

// The window's Map tab frames its view by the same bounds: the middle 98 % of the points and a
// tenth of that span more, so that a far island leaves the rest their room.
TEST(MapPlot, FramesTheMiddleOfThePointsAndLeavesFarIslandsOut) {
  // 0..99 on both axes and one point at 1000: the 1 % and 99 % percentiles are 1 and 99.
  std::vector<float> X, Y;
  std::vector<std::uint8_t> G;
  for (int I = 0; I < 100; ++I) X.push_back(float(I)), Y.push_back(float(99 - I)), G.push_back(1);
  X.push_back(1000), Y.push_back(1000), G.push_back(2);
  const std::optional<MapBounds> B = mapBounds(X, Y);
  ASSERT_TRUE(B.has_value());
  EXPECT_NEAR(B->lowX, 1 - 9.8, 1e-9);
  EXPECT_NEAR(B->highX, 99 + 9.8, 1e-9);
  EXPECT_NEAR(B->lowY, 1 - 9.8, 1e-9);
  EXPECT_NEAR(B->highY, 99 + 9.8, 1e-9);

  RecordingCanvas C;
  const MapPlotData D = Plot(X, Y, G);
  const MapPlotFrame F = drawMapPlot(D, C, kW, kH);
  EXPECT_DOUBLE_EQ(F.centreX, 50);
  EXPECT_DOUBLE_EQ(F.centreY, 50);
  // The bounds' height fills the area but for the border and the dots' size.
  const PixelPoint Low = F.toPixel(B->lowX, B->lowY), High = F.toPixel(B->highX, B->highY);
  EXPECT_NEAR(Low.y - High.y, F.area.bottom - F.area.top - 6, 1);
  EXPECT_GT(Low.x, F.area.left);
  EXPECT_LT(High.x, F.area.right - 1);
  // The island is counted in the legend but not drawn.
  int Wrong = 0;
  for (const auto& [At, Col] : Dots(C, F)) Wrong += Col == kMapWrongColor;
  EXPECT_EQ(Wrong, 0);
  // One point, or all on one line, still gets a frame around it.
  for (const auto& [Xs, Ys] :
       {std::pair<std::vector<float>, std::vector<float>>{{3}, {4}}, {{1, 1, 1}, {0, 1, 2}}}) {
    const std::optional<MapBounds> One = mapBounds(Xs, Ys);
    ASSERT_TRUE(One.has_value());
    EXPECT_GT(One->highX - One->lowX, 0);
    EXPECT_GT(One->highY - One->lowY, 0);
    EXPECT_LE(One->lowX, Xs[0]);
    EXPECT_GE(One->highX, Xs[0]);
  }
  EXPECT_FALSE(mapBounds({NAN}, {NAN}).has_value());
}

TEST(MapPlot, ThinsToOneDotPerPixelTheLaterGroupOnTop) {
  // Compounds 0-2 share a place: wrong (2) must cover right (1) whatever the table order; 3 has
  // no place; 4 stands alone with no prediction.
  const float Nan = NAN;
  const MapPlotData D = Plot({1, 1, 1, Nan, 9}, {1, 1, 1, 2, 9}, {1, 2, 1, 2, 0});
  RecordingCanvas C;
  const MapPlotFrame F = drawMapPlot(D, C, kW, kH);
  const auto Got = Dots(C, F);
  ASSERT_EQ(Got.size(), 2u);
  std::map<Color, PixelPoint> ByColor;
  for (const auto& [At, Col] : Got) ByColor[Col] = At;
  ASSERT_EQ(ByColor.count(kMapWrongColor), 1u);
  ASSERT_EQ(ByColor.count(kMapNoneColor), 1u);
  EXPECT_EQ(ByColor[kMapWrongColor], F.toPixel(1, 1));
  EXPECT_EQ(ByColor[kMapNoneColor], F.toPixel(9, 9));
  // Grey is drawn before red: the drawing order is the groups' order.
  EXPECT_EQ(Got.front().second, kMapNoneColor);
  // The legend counts every compound with a place, hidden or not.
  std::vector<std::string> Texts;
  for (const Primitive& P : C.primitives)
    if (P.kind == PrimitiveKind::Text) Texts.push_back(P.text);
  EXPECT_EQ(Texts, (std::vector<std::string>{"Map", "none (1)", "right (2)", "wrong (1)"}));
}

TEST(MapPlot, ManyCompoundsCostNoMoreThanThePixels) {
  std::vector<float> X, Y;
  std::vector<std::uint8_t> G;
  for (int I = 0; I < 100000; ++I) {
    X.push_back(static_cast<float>(std::sin(I * 0.37) * 50));
    Y.push_back(static_cast<float>(std::cos(I * 0.11) * 30));
    G.push_back(static_cast<std::uint8_t>(I % 3));
  }
  const MapPlotData D = Plot(X, Y, G);
  RecordingCanvas C;
  const MapPlotFrame F = mapPlotFrame(D, C, kW, kH);
  const std::vector<MapDot> Thin = thinnedMap(D, F);
  const auto Area = static_cast<std::size_t>((F.area.right - F.area.left) * (F.area.bottom - F.area.top));
  EXPECT_LE(Thin.size(), Area);
  EXPECT_LT(Thin.size(), X.size() / 2);
  // No pixel twice.
  std::map<std::pair<int, int>, int> Seen;
  for (const MapDot& Dt : Thin) EXPECT_EQ(++Seen[std::make_pair(Dt.at.x, Dt.at.y)], 1);
}

TEST(MapPlot, NothingToPlaceDrawsFrameAndLegendOnly) {
  const float Nan = NAN;
  for (const MapPlotData& D : {Plot({}, {}, {}), Plot({Nan}, {Nan}, {1})}) {
    RecordingCanvas C;
    const MapPlotFrame F = drawMapPlot(D, C, kW, kH);
    EXPECT_TRUE(Dots(C, F).empty());
    EXPECT_TRUE(thinnedMap(D, F).empty());
  }
}

}  // namespace

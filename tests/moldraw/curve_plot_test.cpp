// The curve plot on the recording canvas: the frame and its ticks, the curve's points at their
// pixels, the chance diagonal, thinning of long curves and the point nearest the mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "curve_plot.h"
#include "recording_canvas.h"

using namespace molview;

namespace {

// The recording canvas measures every character of an 8-point font 5 wide and 13 high; the
// 9-point title font 6 wide and 15 high.
constexpr std::int32_t kW = 300, kH = 200;

std::vector<const Primitive*> LinesOfColor(const RecordingCanvas& C, Color Col) {
  std::vector<const Primitive*> Out;
  for (const Primitive& P : C.primitives)
    if (P.kind == PrimitiveKind::Line && P.pen.color == Col) Out.push_back(&P);
  return Out;
}

bool HasText(const RecordingCanvas& C, const std::string& T) {
  return std::any_of(C.primitives.begin(), C.primitives.end(),
                     [&](const Primitive& P) { return P.kind == PrimitiveKind::Text && P.text == T; });
}

CurvePlotData Roc() {
  CurvePlotData D;
  D.title = "ROC";
  D.xLabel = "FPR";
  D.yLabel = "TPR";
  D.diagonal = true;
  D.points = {
      {0, 0, 0.9, 0, 1, 1}, {0, 0.5, 0.8, 0.5, 1, 1}, {0.25, 1, 0.4, 1, 0.75, 0.8}, {1, 1, -1, 1, 0, 0.5}};
  return D;
}

}  // namespace

TEST(CurvePlot, FrameLeavesRoomForTheLabelsAndMapsTheUnitSquare) {
  RecordingCanvas C;
  const CurvePlotFrame F = curvePlotFrame(C, kW, kH);
  // Left: gap, y label (13), gap, tick label "0.0" (15), gap, tick; top: gap, title (15), gap,
  // half a tick label; right: half a tick label; bottom: tick, tick labels, x label.
  EXPECT_EQ(F.area.left, 4 + 13 + 4 + 15 + 4 + 4);
  EXPECT_EQ(F.area.top, 4 + 15 + 4 + 6);
  EXPECT_EQ(F.area.right, kW - 1 - 4 - 7);
  EXPECT_EQ(F.area.bottom, kH - 1 - 4 - 13 - 4 - 13 - 4);
  EXPECT_EQ(F.toPixel(0, 0), (PixelPoint{F.area.left, F.area.bottom}));
  EXPECT_EQ(F.toPixel(1, 1), (PixelPoint{F.area.right, F.area.top}));
  EXPECT_EQ(F.toPixel(0.5, 0.5),
            (PixelPoint{(F.area.left + F.area.right + 1) / 2, (F.area.top + F.area.bottom) / 2}));
  // Values outside the axes stay on the frame.
  EXPECT_EQ(F.toPixel(-1, 2), (PixelPoint{F.area.left, F.area.top}));
}

TEST(CurvePlot, DrawsAxesTicksLabelsDiagonalAndTheCurveThroughItsPixels) {
  RecordingCanvas C;
  const CurvePlotData D = Roc();
  drawCurvePlot(D, C, kW, kH);
  const CurvePlotFrame F = curvePlotFrame(C, kW, kH);

  for (const char* T : {"ROC", "FPR", "0.0", "0.2", "0.4", "0.6", "0.8", "1.0"})
    EXPECT_TRUE(HasText(C, T)) << T;
  // The y label reads upwards, whole, at the left edge and centred on the axis.
  const auto Vertical = std::find_if(C.primitives.begin(), C.primitives.end(), [](const Primitive& P) {
    return P.kind == PrimitiveKind::VerticalText;
  });
  ASSERT_NE(Vertical, C.primitives.end());
  EXPECT_EQ(Vertical->text, "TPR");
  EXPECT_EQ(Vertical->points[0], (PixelPoint{4, (F.area.top + F.area.bottom - 3 * 5) / 2}));
  EXPECT_FALSE(HasText(C, "T"));

  // Black: the frame's four sides and two ticks per tick value.
  const auto Black = LinesOfColor(C, kBlack);
  ASSERT_EQ(Black.size(), 4u + 2u * 6u);
  EXPECT_EQ(Black[0]->points,
            (std::vector<PixelPoint>{{F.area.left, F.area.top}, {F.area.right, F.area.top}}));
  EXPECT_EQ(Black[3]->points,
            (std::vector<PixelPoint>{{F.area.left, F.area.bottom}, {F.area.left, F.area.top}}));
  const PixelPoint X02 = F.toPixel(0.2, 0);
  EXPECT_TRUE(std::any_of(Black.begin(), Black.end(), [&](const Primitive* P) {
    return P->points == std::vector<PixelPoint>{X02, {X02.x, X02.y + 4}};
  }));

  const auto Diagonal = LinesOfColor(C, kDiagonalColor);
  ASSERT_EQ(Diagonal.size(), 1u);
  EXPECT_EQ(Diagonal[0]->points, (std::vector<PixelPoint>{F.toPixel(0, 0), F.toPixel(1, 1)}));
  EXPECT_EQ(Diagonal[0]->pen.style, PenStyle::Dot);

  // The curve: one segment per step between the points' pixels, drawn last and on top.
  const auto Curve = LinesOfColor(C, kCurveColor);
  ASSERT_EQ(Curve.size(), 3u);
  for (std::size_t K = 0; K < Curve.size(); ++K)
    EXPECT_EQ(Curve[K]->points, (std::vector<PixelPoint>{F.toPixel(D.points[K].x, D.points[K].y),
                                                         F.toPixel(D.points[K + 1].x, D.points[K + 1].y)}));
  EXPECT_EQ(&C.primitives.back(), Curve.back());
}

TEST(CurvePlot, NoDiagonalWithoutTheFlagAndNoCurveWithoutPoints) {
  RecordingCanvas C;
  CurvePlotData D = Roc();
  D.diagonal = false;
  D.points.clear();
  drawCurvePlot(D, C, kW, kH);
  EXPECT_TRUE(LinesOfColor(C, kDiagonalColor).empty());
  EXPECT_TRUE(LinesOfColor(C, kCurveColor).empty());
  EXPECT_EQ(LinesOfColor(C, kBlack).size(), 4u + 2u * 6u);
}

TEST(CurvePlot, LongCurvesAreThinnedToAFewPointsPerColumnKeepingTheirExtremes) {
  RecordingCanvas C;
  const CurvePlotFrame F = curvePlotFrame(C, kW, kH);
  // 100,000 points zig-zagging between 0.2 and 0.8 as x climbs: every column holds both.
  CurvePlotData D;
  const int N = 100000;
  for (int K = 0; K < N; ++K)
    D.points.push_back({static_cast<double>(K) / (N - 1), K % 2 ? 0.8 : 0.2, 0, 0, 0, 0});
  const std::vector<PixelPoint> Path = thinnedCurve(D.points, F);
  const int Columns = F.area.right - F.area.left + 1;
  EXPECT_LE(Path.size(), static_cast<std::size_t>(4 * Columns));
  EXPECT_GE(Path.size(), static_cast<std::size_t>(2 * Columns));
  EXPECT_EQ(Path.front(), F.toPixel(0, 0.2));
  EXPECT_EQ(Path.back(), F.toPixel(1, 0.8));
  // Every column still spans the whole zig-zag, and x never goes back.
  for (std::size_t K = 1; K < Path.size(); ++K) ASSERT_GE(Path[K].x, Path[K - 1].x);
  const PixelPoint Low = F.toPixel(0, 0.2), High = F.toPixel(0, 0.8);
  for (int X = F.area.left; X <= F.area.right; X += 37) {
    bool SeenLow = false, SeenHigh = false;
    for (const PixelPoint& P : Path)
      if (P.x == X) SeenLow |= P.y == Low.y, SeenHigh |= P.y == High.y;
    EXPECT_TRUE(SeenLow && SeenHigh) << X;
  }
  // A staircase with its points on distinct pixels loses nothing.
  const CurvePlotData R = Roc();
  EXPECT_EQ(thinnedCurve(R.points, F).size(), R.points.size());
}

TEST(CurvePlot, ShortTitleOnlyWhereTheTitleDoesNotFit) {
  CurvePlotData D = Roc();
  D.title = std::string(40, 'x');  // 240 pixels in the 9-point title font
  D.shortTitle = "short";
  for (const auto& [Width, Shown] : {std::pair{300, "xxxx"}, std::pair{240, "short"}}) {
    RecordingCanvas C;
    drawCurvePlot(D, C, Width, kH);
    const bool Long = HasText(C, D.title);
    EXPECT_EQ(Long, std::string(Shown) == "xxxx") << Width;
    EXPECT_EQ(HasText(C, "short"), !Long) << Width;
  }
}

TEST(CurvePlot, NearestPointAndTickLabels) {
  RecordingCanvas C;
  const CurvePlotFrame F = curvePlotFrame(C, kW, kH);
  const CurvePlotData D = Roc();
  EXPECT_EQ(nearestCurvePoint(D, F, F.toPixel(0.3, 0.95)), std::optional<std::size_t>(2));
  EXPECT_EQ(nearestCurvePoint(D, F, F.toPixel(0, 0.4)), std::optional<std::size_t>(1));
  EXPECT_EQ(nearestCurvePoint(CurvePlotData{}, F, {0, 0}), std::nullopt);
  struct {
    double V;
    const char* T;
  } Cases[] = {{0, "0.0"}, {0.2, "0.2"}, {0.6000000001, "0.6"}, {1, "1.0"}};
  for (const auto& K : Cases) EXPECT_EQ(tickLabel(K.V), K.T);
}

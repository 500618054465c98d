/*
 * Tests fitToClient, which scales and centres a molecule's model coordinates into a margin box
 * inside the layout's client rectangle, then writes pixel positions and scale fields into the
 * StructureLayout. It also tests the centroid and boundingBox helpers. Cases give model points
 * with y up and expect pixel points with y down. The comments trace margin, box, slope and
 * rounding with numbers.
 */
#include <gtest/gtest.h>

#include "molfixture.h"

using namespace molview;
using namespace molview::testing;

namespace {

// Want holds one pixel pair per model point, in atom order.
struct FitCase {
  const char* What;
  PixelRect R;
  std::vector<std::pair<double, double>> Model;  // model coordinates, y up
  std::vector<std::pair<int, int>> Want;         // pixel x, y
};

Molecule ModelAt(const std::vector<std::pair<double, double>>& P) {
  Molecule M;
  for (const auto& [X, Y] : P) M.atoms.push_back(Atom{.x = X, .y = Y, .symbol = "C"});
  return M;
}

StructureLayout In(PixelRect R) {
  StructureLayout L;
  L.clientRect = R;
  return L;
}

}  // namespace

TEST(FitToClient, PlacesAtomsInTheScreenBox) {
  const FitCase Cases[] = {
      // Marg 27, box 27..333 x 27..243, slope 204 from x.
      {"worked example 400x300", {0, 0, 400, 300}, {{0, 0}, {1.5, 0}}, {{27, 135}, {333, 135}}},
      {"single atom sits on the box centre", {0, 0, 400, 300}, {{5, 7}}, {{180, 135}}},
      // FX = 306 (as if one unit wide) beats FY = 432, so a short chain is not stretched;
      // YIcept 58.5 rounds to 58 and 211.5 to 212.
      {"vertical chain shorter than a unit", {0, 0, 400, 300}, {{0, 0}, {0, 0.5}}, {{180, 212}, {180, 58}}},
      {"horizontal chain shorter than a unit",
       {0, 0, 400, 300},
       {{0, 0}, {0.5, 0}},
       {{126, 135}, {234, 135}}},
      // 0.09 x 80 rounds to 7, raised to the 20-pixel floor: box 20..70 x 20..52, slope 32.
      {"margin floor on a small area", {0, 0, 100, 80}, {{0, 0}, {1, 1}}, {{29, 52}, {61, 20}}},
      {"square area", {0, 0, 300, 300}, {{0, 0}, {2, 1}}, {{27, 189}, {243, 81}}},
      // Box centre x 180.5 rounds down to the even 180, 181.5 up to 182.
      {"tie rounds down to even", {0, 0, 401, 300}, {{0, 0}}, {{180, 135}}},
      {"tie rounds up to even", {0, 0, 403, 300}, {{0, 0}}, {{182, 135}}},
  };
  for (const auto& C : Cases) {
    const Molecule M = ModelAt(C.Model);
    StructureLayout L = In(C.R);
    // Positions are compared only after fitToClient reports that it placed the atoms.
    ASSERT_TRUE(fitToClient(M, L)) << C.What;
    ASSERT_EQ(L.atomPositions.size(), C.Want.size()) << C.What;
    for (std::size_t I = 0; I < C.Want.size(); ++I) {
      EXPECT_EQ(L.atomPositions[I].x, C.Want[I].first) << C.What << " atom " << I + 1;
      EXPECT_EQ(L.atomPositions[I].y, C.Want[I].second) << C.What << " atom " << I + 1;
    }
  }
}

TEST(FitToClient, WorkedExampleFields) {
  const Molecule M = ModelAt({{0, 0}, {1.5, 0}});
  StructureLayout L = In({0, 0, 400, 300});
  ASSERT_TRUE(fitToClient(M, L));
  // Scale 204 is the 306-px box width over the 1.5-unit span. The offsets 27 and 135 are the
  // leftmost atom's pixel x and the box's vertical centre.
  EXPECT_DOUBLE_EQ(L.moleculeArea, 0.9);
  EXPECT_DOUBLE_EQ(L.scale, 204);
  EXPECT_DOUBLE_EQ(L.xOffset, 27);
  EXPECT_DOUBLE_EQ(L.yOffset, 135);
}

TEST(FitToClient, RefitsAfterResize) {
  const Molecule M = ModelAt({{0, 0}, {1.5, 0}});
  StructureLayout L = In({0, 0, 400, 300});
  ASSERT_TRUE(fitToClient(M, L));
  L.clientRect = {0, 0, 200, 150};
  // The second call, with the smaller clientRect, replaces the earlier positions and scale.
  ASSERT_TRUE(fitToClient(M, L));
  // Margin 20 (floor), box 20..160 x 20..115: scale 140/1.5.
  EXPECT_EQ(L.position(1).x, 20);
  EXPECT_EQ(L.position(2).x, 160);
}

TEST(FitToClient, AreaTooSmallForAPositiveScaleIsRefused) {
  const Molecule M = ModelAt({{0, 0}, {1, 0}});
  StructureLayout L = In({0, 0, 30, 30});  // box 20..7: would mirror the drawing
  L.atomPositions = {{-999, 0}, {-999, 0}};
  // When the box would have negative size, the call returns false and leaves atomPositions as they
  // were.
  EXPECT_FALSE(fitToClient(M, L));
  EXPECT_EQ(L.position(1).x, -999);
}

TEST(FitToClient, NoAtomsUsesTheSmallAreaFraction) {
  const Molecule M = ModelAt({});
  StructureLayout L = In({0, 0, 400, 300});
  EXPECT_TRUE(fitToClient(M, L));
  // With no atoms, the call still succeeds, and moleculeArea becomes 0.05 instead of 0.9.
  EXPECT_DOUBLE_EQ(L.moleculeArea, 0.05);
}

TEST(Centroid, MeansOfAllThreeAxesAndNoneWithoutAtoms) {
  Molecule M = ModelAt({{0, 0}, {2, 4}, {4, 2}});
  M.atoms[0].z = 3;
  const auto C = centroid(M.atoms);
  ASSERT_TRUE(C.has_value());
  EXPECT_DOUBLE_EQ(C->x, 2);
  EXPECT_DOUBLE_EQ(C->y, 2);
  // z averages 3, 0 and 0 to 1; an empty list gives no centroid.
  EXPECT_DOUBLE_EQ(C->z, 1);
  EXPECT_FALSE(centroid({}).has_value());
}

TEST(BoundingBox, ExtentsOverAllAtoms) {
  const ModelBox B = boundingBox(ModelAt({{3, 5}, {-1, 6}, {2, -4}}).atoms);
  EXPECT_EQ(B.xMin, -1);
  EXPECT_EQ(B.xMax, 3);
  EXPECT_EQ(B.yMin, -4);
  EXPECT_EQ(B.yMax, 6);
}

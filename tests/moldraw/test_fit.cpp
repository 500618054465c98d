/*
 * Checks how ToScale fits model coordinates into a screen rectangle. It takes a margin box, one
 * slope for both axes and a centred placement, and writes screen positions and its fit fields into
 * the model. MolCentre and MinMax_XY are checked alongside. Models are built with atom arrays
 * indexed from 1.
 */
#include <gtest/gtest.h>

#include "molfixture.h"

using namespace molview;
using namespace molview::testing;

namespace {

struct TFitCase {
  const char* What;
  TRect R;
  std::vector<std::pair<double, double>> Model;  // model coordinates, y up
  std::vector<std::pair<int, int>> Want;         // XS, YS
};

TMolModel ModelAt(const std::vector<std::pair<double, double>>& P) {
  TMolModel M;
  M.NAtom = static_cast<int>(P.size());
  M.SizeArrays();
  for (int I = 1; I <= M.NAtom; ++I) {
    M.AtomSym[I] = "C";
    M.AtomX[I] = P[I - 1].first;
    M.AtomY[I] = P[I - 1].second;
  }
  return M;
}

}  // namespace

TEST(ToScale, PlacesAtomsInTheScreenBox) {
  const TFitCase Cases[] = {
      // Marg 27, box 27..333 x 27..243, slope 204 from x.
      {"worked example 400x300", {0, 0, 400, 300}, {{0, 0}, {1.5, 0}}, {{27, 135}, {333, 135}}},
      {"single atom sits on the box centre", {0, 0, 400, 300}, {{5, 7}}, {{180, 135}}},
      // FX = 306 (as if one unit wide) beats FY = 432, so a short chain is not stretched;
      // YIcept 58.5 rounds to 58 and 211.5 to 212.
      {"vertical chain shorter than a unit", {0, 0, 400, 300}, {{0, 0}, {0, 0.5}}, {{180, 212}, {180, 58}}},
      {"horizontal chain shorter than a unit", {0, 0, 400, 300}, {{0, 0}, {0.5, 0}}, {{126, 135}, {234, 135}}},
      // 0.09 x 80 rounds to 7, raised to the 20-pixel floor: box 20..70 x 20..52, slope 32.
      {"margin floor on a small area", {0, 0, 100, 80}, {{0, 0}, {1, 1}}, {{29, 52}, {61, 20}}},
      {"square area", {0, 0, 300, 300}, {{0, 0}, {2, 1}}, {{27, 189}, {243, 81}}},
      // Box centre x 180.5 rounds down to the even 180, 181.5 up to 182.
      {"tie rounds down to even", {0, 0, 401, 300}, {{0, 0}}, {{180, 135}}},
      {"tie rounds up to even", {0, 0, 403, 300}, {{0, 0}}, {{182, 135}}},
  };
  for (const auto& C : Cases) {
    TMolModel M = ModelAt(C.Model);
    M.R = C.R;
    ASSERT_TRUE(ToScale(M)) << C.What;
    for (std::size_t I = 0; I < C.Want.size(); ++I) {
      EXPECT_EQ(M.XS[I + 1], C.Want[I].first) << C.What << " atom " << I + 1;
      EXPECT_EQ(M.YS[I + 1], C.Want[I].second) << C.What << " atom " << I + 1;
    }
  }
}

TEST(ToScale, WorkedExampleFields) {
  TMolModel M = ModelAt({{0, 0}, {1.5, 0}});
  M.R = {0, 0, 400, 300};
  ASSERT_TRUE(ToScale(M));
  EXPECT_DOUBLE_EQ(M.MolArea, 0.9);
  EXPECT_DOUBLE_EQ(M.Slope, 204);
  // The intercepts are the box's left edge, 27, and its vertical centre, (27 + 243) / 2 = 135.
  EXPECT_DOUBLE_EQ(M.XIcept, 27);
  EXPECT_DOUBLE_EQ(M.YIcept, 135);
}

TEST(ToScale, RefitsAfterResize) {
  TMolModel M = ModelAt({{0, 0}, {1.5, 0}});
  M.R = {0, 0, 400, 300};
  ASSERT_TRUE(ToScale(M));
  // The refit uses the new rectangle. Here 0.09 x 150 = 13.5 rounds to 14, which is below the
  // 20-pixel floor, so the margin is 20.
  M.R = {0, 0, 200, 150};
  ASSERT_TRUE(ToScale(M));
  // Marg 20 (floor), box 20..160 x 20..115: slope 140/1.5.
  EXPECT_EQ(M.XS[1], 20);
  EXPECT_EQ(M.XS[2], 160);
}

TEST(ToScale, AreaTooSmallForAPositiveScaleIsRefused) {
  TMolModel M = ModelAt({{0, 0}, {1, 0}});
  // These sentinel positions show that a refused fit writes no screen positions.
  M.XS[1] = M.XS[2] = -999;
  M.R = {0, 0, 30, 30};  // box 20..7: would mirror the drawing
  EXPECT_FALSE(ToScale(M));
  EXPECT_EQ(M.XS[1], -999);
}

TEST(ToScale, NoAtomsUsesTheSmallAreaFraction) {
  TMolModel M = ModelAt({});
  M.R = {0, 0, 400, 300};
  // With no atoms the fit still succeeds, but its area fraction is much smaller than the 0.9 of
  // the worked example.
  EXPECT_TRUE(ToScale(M));
  EXPECT_DOUBLE_EQ(M.MolArea, 0.05);
}

TEST(MolCentre, MeansOfAllThreeAxesAndUntouchedWithoutAtoms) {
  TMolModel M = ModelAt({{0, 0}, {2, 4}, {4, 2}});
  M.AtomZ[1] = 3;
  // The means are x (0+2+4)/3 = 2, y (0+4+2)/3 = 2 and z 3/3 = 1, since the other atoms' z stays
  // zero.
  MolCentre(M);
  EXPECT_DOUBLE_EQ(M.CentrX, 2);
  EXPECT_DOUBLE_EQ(M.CentrY, 2);
  EXPECT_DOUBLE_EQ(M.CentrZ, 1);
  TMolModel E = ModelAt({});
  E.CentrX = 7;
  // Without atoms there is no mean to take, so the earlier centre is kept.
  MolCentre(E);
  EXPECT_DOUBLE_EQ(E.CentrX, 7);
}

TEST(MinMaxXY, ExtentsOverTheIndexRange) {
  const double A[] = {99, 3, -1, 2}, B[] = {-99, 5, 6, -4};
  double AL, AH, BL, BH;
  // The range 1..3 is inclusive and skips element 0, whose 99 and -99 would otherwise set the
  // extents.
  MinMax_XY(A, B, 1, 3, AL, AH, BL, BH);
  EXPECT_EQ(AL, -1);
  EXPECT_EQ(AH, 3);
  EXPECT_EQ(BL, -4);
  EXPECT_EQ(BH, 6);
}

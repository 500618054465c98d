/*
 * Checks PixRound and TRecCanvas. Ties go to the even neighbour, out-of-range values saturate to
 * the 32-bit limits, NaN becomes 0, and each recorded primitive carries the pen and font in force
 * at its call.
 */
#include <gtest/gtest.h>

#include <limits>

#include "pixround.h"
#include "reccanvas.h"

using namespace molview;

TEST(PixRound, HalvesGoToTheEvenNeighbour) {
  struct Case { double In; int Out; } Cases[] = {
      {2.5, 2},   {3.5, 4},   {337.5, 338}, {328.5, 328}, {0.5, 0},     {1.5, 2},
      {-0.5, 0},  {-1.5, -2}, {-2.5, -2},   {2.4999, 2},  {2.5001, 3},  {-2.5001, -3},
      {7.0, 7},   {-7.0, -7}, {0.0, 0},
  };
  for (const auto& C : Cases) EXPECT_EQ(PixRound(C.In), C.Out) << C.In;
}

TEST(PixRound, OutOfRangeSaturatesInsteadOfOverflowing) {
  EXPECT_EQ(PixRound(1e12), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(PixRound(-1e12), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(PixRound(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(RecCanvas, RecordsPrimitivesWithTheStateInForce) {
  TRecCanvas C;
  C.Pen.Color = clRed;
  C.Pen.Width = 3;
  C.MoveTo(1, 2);
  C.LineTo(3, 4);
  C.LineTo(5, 6);  // continues from the pen position
  C.Font.Color = clBlue;
  C.TextOut(7, 8, "N");
  std::vector<std::string> Want = {
      "line 1,2 3,4 pen=0000FF w=3 solid",
      "line 3,4 5,6 pen=0000FF w=3 solid",
      "text 7,8 \"N\" font=\"Times New Roman\" 9 color=FF0000",
  };
  EXPECT_EQ(C.Dump(), Want);
  // The metrics are fixed: 6 pixels per character and 15 high at the default 9-point font.
  EXPECT_EQ(C.TextWidth("Na"), 12);
  EXPECT_EQ(C.TextHeight("H"), 15);
}

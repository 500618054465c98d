/*
 * Checks the pixel rounding and the recording canvas. Rounding sends exact halves to the even
 * neighbour, clamps to the 32-bit range and maps NaN to 0. The canvas records each line, polygon
 * and text with the pen, brush and font that were set when it was called, and prints them as a
 * compact dump or as a listing.
 */
#include <gtest/gtest.h>

#include <limits>

#include "pixel_round.h"
#include "recording_canvas.h"

using namespace molview;

TEST(PixelRound, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double In;
    int Out;
  } Cases[] = {
      {2.5, 2},   {3.5, 4},    {337.5, 338}, {328.5, 328},  {0.5, 0}, {1.5, 2},   {-0.5, 0}, {-1.5, -2},
      {-2.5, -2}, {2.4999, 2}, {2.5001, 3},  {-2.5001, -3}, {7.0, 7}, {-7.0, -7}, {0.0, 0},
  };
  // The 2.4999 and 2.5001 cases show that only an exact half is a tie; anything else rounds to the
  // nearer integer.
  for (const auto& C : Cases) EXPECT_EQ(pixRound(C.In), C.Out) << C.In;
}

TEST(PixelRound, OutOfRangeSaturatesInsteadOfOverflowing) {
  EXPECT_EQ(pixRound(1e12), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(pixRound(-1e12), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(pixRound(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(RecordingCanvas, RecordsPrimitivesWithTheStateInForce) {
  RecordingCanvas C;
  C.pen.color = kRed;
  C.pen.width = 3;
  C.moveTo(1, 2);
  C.lineTo(3, 4);
  C.lineTo(5, 6);  // continues from the pen position
  C.font.color = kBlue;
  C.textOut(7, 8, "N");
  std::vector<std::string> Want = {
      "line 1,2 3,4 pen=0000FF w=3 solid",
      "line 3,4 5,6 pen=0000FF w=3 solid",
      "text 7,8 \"N\" font=\"Times New Roman\" 9 color=FF0000",
  };
  EXPECT_EQ(C.dump(), Want);
  // The recording metrics are fixed rather than measured: 6 pixels per character at the default
  // 9-point font, so "Na" is 12 wide, and 15 high.
  EXPECT_EQ(C.textWidth("Na"), 12);
  EXPECT_EQ(C.textHeight("H"), 15);
}

// The test dump and the batch tool's listing come from one printer; each keeps its own layout.
TEST(RecordingCanvas, BothFormatsOfEveryPrimitive) {
  RecordingCanvas C;
  C.pen.color = kTeal;
  C.pen.style = PenStyle::DashDot;
  C.moveTo(-1, 2);
  C.lineTo(30, 40);
  C.pen.color = kSilver;
  C.brush.color = kMaroon;
  C.polygon({{1, 2}, {3, 4}, {5, 6}});
  C.font.color = kOlive;
  C.font.size = 8;
  C.textOut(7, 8, "a\"b\\c");
  C.verticalTextOut(1, 90, "Up");
  // The compact form writes colours blue first, so teal shows as 808000, and keeps the pen style
  // on polygons. The listing writes #rrggbb, drops the polygon's pen style and escapes quotes and
  // backslashes.
  const std::vector<std::string> Compact = {
      "line -1,2 30,40 pen=808000 w=1 dashdot",
      "polygon 1,2 3,4 5,6 pen=C0C0C0 dashdot brush=000080",
      "text 7,8 \"a\"b\\c\" font=\"Times New Roman\" 8 color=008080",
      "vtext 1,90 \"Up\" font=\"Times New Roman\" 8 color=008080",
  };
  const std::vector<std::string> Listing = {
      "line -1 2 30 40 #008080 1 dashdot",
      "polygon 1 2 3 4 5 6 #c0c0c0 #800000",
      "text 7 8 #808000 8 \"a\\\"b\\\\c\"",
      "vtext 1 90 #808000 8 \"Up\"",
  };
  EXPECT_EQ(C.dump(), Compact);
  EXPECT_EQ(C.dump(PrimitiveFormat::Listing), Listing);
  for (std::size_t I = 0; I < C.primitives.size(); ++I)
    EXPECT_EQ(formatPrimitive(C.primitives[I], PrimitiveFormat::Listing), Listing[I]);
}

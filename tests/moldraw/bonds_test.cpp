/*
 * Checks the bond drawer against exact pixel expectations. Each test builds a small molecule from
 * screen positions with the fixture, runs drawBonds on a RecordingCanvas, and compares the dumped
 * lines or the recorded primitives, pens and brushes. Draw, L and Hexagon turn a molecule into
 * dump lines, format one expected line, and build a six-ring whose bond codes and atom shifts each
 * test chooses. Primitives come out in bond order. A double, triple or marked bond adds its extra
 * lines right after its own line, and the index arithmetic in the tests relies on that.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "molfixture.h"

using namespace molview;
using namespace molview::testing;

namespace {

using LineList = std::vector<std::string>;

// Runs drawBonds on a fresh canvas and returns its dump. Messages are collected only when Msgs is
// given, and Finished receives drawBonds' return value, which is false once drawing stopped early.
LineList Draw(DrawnMol& M, std::vector<DrawMessage>* Msgs = nullptr, bool* Finished = nullptr) {
  RecordingCanvas C;
  bool Done = drawBonds(M.Mol, M.Settings, M.Layout, C, [&](MessageKind K, const std::string& T) {
    if (Msgs) Msgs->push_back({K, T});
  });
  if (Finished) *Finished = Done;
  return C.dump();
}

// Builds the dump form of one line primitive. The default pen is the plain bond pen: black, width
// 1, solid.
std::string L(int X1, int Y1, int X2, int Y2, const char* Pen = "000000 w=1 solid") {
  return "line " + std::to_string(X1) + "," + std::to_string(Y1) + " " + std::to_string(X2) + "," +
         std::to_string(Y2) + " pen=" + Pen;
}
// Pen strings for the made mark, the broken tick and dotted bonds, as the dump writes them.
constexpr const char* Made = "008000 w=3 solid";
constexpr const char* Broken = "0000FF w=3 solid";
constexpr const char* Dot = "000000 w=1 dot";

// Regular hexagon of radius 40 around (100, 100) on screen; Pointy puts a vertex on top
// (vertical bonds 2-3 and 5-6), otherwise an edge is on top (horizontal bonds 2-3 and 5-6).
DrawnMol Hexagon(bool Pointy, const std::vector<int>& Types, double Shift2 = 0, double Shift6 = 0) {
  std::vector<AtomDef> A;
  for (int K = 0; K < 6; ++K) {
    // Screen y grows downwards, so the sine is subtracted. Pointy starts atom 1 at 90 degrees,
    // giving (100,60); otherwise atom 1 starts at 180 degrees, giving (60,100). Each further atom
    // is 60 degrees clockwise.
    const double Deg = Pointy ? 90 - 60 * K : 180 - 60 * K;
    const double Rad = Deg * M_PI / 180;
    A.push_back({"C", 100 + 40 * std::cos(Rad), 100 - 40 * std::sin(Rad)});
  }
  // The shifts move only atoms 2 and 6. In the pointy ring these are the upper ends of the
  // vertical bonds 2-3 and 5-6.
  A[1].SX += Shift2;
  A[5].SX += Shift6;
  std::vector<BondDef> B;
  // Bond K+1 joins atom K+1 to the next atom round the ring, with the last bond closing back to
  // atom 1, and takes its code from Types[K].
  for (int K = 0; K < 6; ++K) B.push_back({K + 1, (K + 1) % 6 + 1, Types[K]});
  return MakeMol(A, B);
}

double Dist(double X1, double Y1, double X2, double Y2) { return std::hypot(X1 - X2, Y1 - Y2); }

}  // namespace

TEST(BondDrawing, BenzeneInnerLinesInsideTheRingAndShortened) {
  // Edge on top: bond 2-3 runs (80,65)-(120,65); its inner line is 4 px lower, 80 % long.
  DrawnMol Flat = Hexagon(false, {1, 2, 1, 2, 1, 2});
  LineList D = Draw(Flat);
  ASSERT_EQ(D.size(), 9u);
  EXPECT_EQ(D[1], L(80, 65, 120, 65));
  EXPECT_EQ(D[2], L(84, 69, 116, 69));
  // Vertex on top: bond 5-6 runs (65,120)-(65,80); inner line 4 px to the right.
  DrawnMol Pointy = Hexagon(true, {2, 1, 2, 1, 2, 1});
  D = Draw(Pointy);
  // Here bonds 1, 3 and 5 are double, so bond 5-6 lands at D[6], after 2+1+2+1 earlier lines.
  ASSERT_EQ(D.size(), 9u);
  EXPECT_EQ(D[6], L(65, 120, 65, 80));
  EXPECT_EQ(D[7], L(69, 116, 69, 84));

  // Every inner line, oblique ones included, lies nearer the ring centre and is about 80 % long.
  for (DrawnMol* M : {&Flat, &Pointy}) {
    RecordingCanvas C;
    drawBonds(M->Mol, M->Settings, M->Layout, C);
    // P walks the primitives in bond order: one per bond, plus the inner line directly after each
    // code-2 bond.
    std::size_t P = 0;
    for (int B = 1; B <= M->Mol.bondCount(); ++B) {
      const auto& Bond = C.primitives.at(P++).points;
      if (M->Mol.bonds[B - 1].code != 2) continue;
      const auto& In = C.primitives.at(P++).points;
      const double BLen = Dist(Bond[0].x, Bond[0].y, Bond[1].x, Bond[1].y);
      const double ILen = Dist(In[0].x, In[0].y, In[1].x, In[1].y);
      const double BMid = Dist((Bond[0].x + Bond[1].x) / 2.0, (Bond[0].y + Bond[1].y) / 2.0, 100, 100);
      const double IMid = Dist((In[0].x + In[1].x) / 2.0, (In[0].y + In[1].y) / 2.0, 100, 100);
      // The inner line's midpoint must be about 4 px nearer the centre (100,100) than the bond's
      // midpoint. That holds only if the inner line is on the ring side.
      EXPECT_NEAR(BMid - IMid, 4, 1) << "bond " << B;
      EXPECT_NEAR(ILen / BLen, 0.8, 0.04) << "bond " << B;
    }
    // Every primitive was consumed, so no bond drew anything beyond the expected lines.
    EXPECT_EQ(P, C.primitives.size());
  }
}

TEST(BondDrawing, AromaticRingHasDottedInnerLines) {
  DrawnMol M = Hexagon(false, {4, 4, 4, 4, 4, 4});
  RecordingCanvas C;
  drawBonds(M.Mol, M.Settings, M.Layout, C);
  // Code 4 draws each bond solid, then a dotted inner line. Six bonds give twelve primitives, and
  // the odd indices are dotted.
  ASSERT_EQ(C.primitives.size(), 12u);
  for (std::size_t K = 0; K < 12; K += 2) {
    EXPECT_EQ(C.primitives[K].pen.style, PenStyle::Solid) << K;
    EXPECT_EQ(C.primitives[K + 1].pen.style, PenStyle::Dot) << K;
  }
  // Primitive 3 is bond 2-3's inner line, at the same place as the double bond's inner line in the
  // flat ring.
  EXPECT_EQ(formatPrimitive(C.primitives[3], PrimitiveFormat::Compact), L(84, 69, 116, 69, Dot));
  // After the last dotted line, the canvas pen is left solid.
  EXPECT_EQ(C.pen.style, PenStyle::Solid);
}

// A ring bond that is vertical on screen but leans in the model by a fraction of a pixel must
// still put its inner line inside the ring.
TEST(BondDrawing, ScreenVerticalRingBondLeaningInTheModel) {
  struct Case {
    const char* What;
    int Bond;
    double Shift2, Shift6;
    int InnerX;
  } Cases[] = {
      {"left side upright", 5, 0, 0, 69},         {"left side leans left", 5, 0, -0.3, 69},
      {"left side leans right", 5, 0, 0.1, 69},   {"right side upright", 2, 0, 0, 131},
      {"right side leans left", 2, -0.1, 0, 131}, {"right side leans right", 2, 0.3, 0, 131},
  };
  for (const auto& K : Cases) {
    // Every other bond is single and draws one primitive, so the bond under test is primitive
    // K.Bond-1.
    std::vector<int> Types(6, 1);
    Types[K.Bond - 1] = 2;
    DrawnMol M = Hexagon(true, Types, K.Shift2, K.Shift6);
    const int I = M.Mol.bonds[K.Bond - 1].firstAtom, J = M.Mol.bonds[K.Bond - 1].secondAtom;
    // Guards the premise: the sub-pixel shifts must leave both ends in one pixel column, so the
    // bond is vertical on screen while its model coordinates lean.
    ASSERT_EQ(M.Layout.position(I).x, M.Layout.position(J).x) << K.What;
    RecordingCanvas C;
    drawBonds(M.Mol, M.Settings, M.Layout, C);
    const auto& Inner = C.primitives[K.Bond].points;  // right after the bond's own line
    // The left bond at x 65 puts its inner line at 69, and the right bond at 135 puts it at 131.
    // Either way the line is 4 px towards the centre, whichever way the bond leans.
    EXPECT_EQ(Inner[0].x, K.InnerX) << K.What;
    EXPECT_EQ(Inner[1].x, K.InnerX) << K.What;
  }
}

TEST(BondDrawing, TerminalDoubleBondHasTwoLinesAndNoAxis) {
  DrawnMol M = MakeMol({{"C", 60, 120}, {"C", 100, 100}, {"O", 140, 100}}, {{1, 2, 1}, {2, 3, 2}});
  EXPECT_EQ(Draw(M), (LineList{L(60, 120, 100, 100), L(100, 102, 140, 102), L(100, 98, 140, 98)}));
  DrawnMol V = MakeMol({{"C", 100, 100}, {"O", 100, 140}}, {{1, 2, 2}});
  // Vertical case: the lines sit at x-2 and x+2, the left one first.
  EXPECT_EQ(Draw(V), (LineList{L(98, 100, 98, 140), L(102, 100, 102, 140)}));
}

TEST(BondDrawing, StraightChainDoubleBondGoesToTheCentroidSide) {
  // No neighbour lies off the bond's line, so the centroid decides: on the line it is the
  // negative side (up on screen); an extra atom below the chain pulls it down.
  std::vector<AtomDef> A = {{"C", 60, 100}, {"C", 100, 100}, {"C", 140, 100}, {"C", 180, 100}};
  std::vector<BondDef> B = {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}};
  DrawnMol Straight = MakeMol(A, B);
  // Index 2 is the inner line of bond 2-3, after bond 1 and the double bond's main line. It is
  // shortened from 40 to 32 px.
  EXPECT_EQ(Draw(Straight)[2], L(104, 96, 136, 96));
  A.push_back({"C", 60, 180});
  B.push_back({1, 5, 1});
  DrawnMol Pulled = MakeMol(A, B);
  EXPECT_EQ(Draw(Pulled)[2], L(104, 104, 136, 104));
}

TEST(BondDrawing, ObliqueWorkedExample) {
  // I (100,100), J (200,150): RR = 0.5.
  // w = 3.5 (offset layout, neighbours below the bond): inner line at (-2, +4), then shortened.
  DrawnMol Ring = MakeMol({{"C", 100, 100}, {"C", 200, 150}, {"C", 90, 160}, {"C", 190, 210}},
                          {{1, 2, 2}, {1, 3, 1}, {2, 4, 1}});
  EXPECT_EQ(Draw(Ring)[1], L(108, 109, 188, 149));
  // Neighbours above: the other side, (+2, -4).
  DrawnMol Above = MakeMol({{"C", 100, 100}, {"C", 200, 150}, {"C", 110, 40}, {"C", 210, 90}},
                           {{1, 2, 2}, {1, 3, 1}, {2, 4, 1}});
  EXPECT_EQ(Draw(Above)[1], L(112, 101, 192, 141));
  // w = 2.5 (triple): side lines at (2,-3) and (-2,3).
  DrawnMol Tri = MakeMol({{"C", 100, 100}, {"C", 200, 150}}, {{1, 2, 3}});
  // The triple's full-length centre line comes first, then the two side lines, which are not
  // shortened.
  EXPECT_EQ(Draw(Tri), (LineList{L(100, 100, 200, 150), L(102, 97, 202, 147), L(98, 103, 198, 153)}));
  // w = 1.5 (centred double): lines at (1,-2) and (-1,2).
  DrawnMol Dbl = MakeMol({{"C", 100, 100}, {"C", 200, 150}}, {{1, 2, 2}});
  EXPECT_EQ(Draw(Dbl), (LineList{L(101, 98, 201, 148), L(99, 102, 199, 152)}));
}

TEST(BondDrawing, TripleBondSpacing) {
  DrawnMol H = MakeMol({{"C", 100, 100}, {"C", 160, 100}}, {{1, 2, 3}});
  // Side lines sit 3 px either side, the +3 line first. Vertical bonds put them at x+3, then x-3.
  EXPECT_EQ(Draw(H), (LineList{L(100, 100, 160, 100), L(100, 103, 160, 103), L(100, 97, 160, 97)}));
  DrawnMol V = MakeMol({{"C", 100, 100}, {"C", 100, 160}}, {{1, 2, 3}});
  EXPECT_EQ(Draw(V), (LineList{L(100, 100, 100, 160), L(103, 100, 103, 160), L(97, 100, 97, 160)}));
  // Code 7 draws all three lines dotted.
  DrawnMol Dotted = MakeMol({{"C", 100, 100}, {"C", 160, 100}}, {{1, 2, 7}});
  EXPECT_EQ(Draw(Dotted),
            (LineList{L(100, 100, 160, 100, Dot), L(100, 103, 160, 103, Dot), L(100, 97, 160, 97, Dot)}));
}

// Each case lists primitives in draw order, with a mark right after the line it sits on. Broken
// ticks stand at the midpoint x 130 and go 2 px each way. Made marks cover the middle third, drawn
// from x 140 back to 120. Double bonds are lines at y 102 and 98: codes 12 and 21 mark only the
// second, 28 and 82 both. On triples, marks go only on side lines: 13 and 31 mark both, 23 and 32
// only the first.
TEST(BondDrawing, MadeAndBrokenMarks) {
  struct Case {
    int Code;
    LineList Want;
  } Cases[] = {
      {18, {L(100, 100, 160, 100), L(130, 100, 130, 102, Broken), L(130, 100, 130, 98, Broken)}},
      {81, {L(100, 100, 160, 100), L(140, 100, 120, 100, Made)}},
      {12, {L(100, 102, 160, 102), L(100, 98, 160, 98), L(140, 98, 120, 98, Made)}},
      {21,
       {L(100, 102, 160, 102), L(100, 98, 160, 98), L(130, 98, 130, 100, Broken),
        L(130, 98, 130, 96, Broken)}},
      {28,
       {L(100, 102, 160, 102), L(130, 102, 130, 104, Broken), L(130, 102, 130, 100, Broken),
        L(100, 98, 160, 98), L(130, 98, 130, 100, Broken), L(130, 98, 130, 96, Broken)}},
      {82,
       {L(100, 102, 160, 102), L(140, 102, 120, 102, Made), L(100, 98, 160, 98), L(140, 98, 120, 98, Made)}},
      {13,
       {L(100, 100, 160, 100), L(100, 103, 160, 103), L(140, 103, 120, 103, Made), L(100, 97, 160, 97),
        L(140, 97, 120, 97, Made)}},
      {23, {L(100, 100, 160, 100), L(100, 103, 160, 103), L(140, 103, 120, 103, Made), L(100, 97, 160, 97)}},
      // Codes 31 and 32 have ticks of 1 pixel each way.
      {31,
       {L(100, 100, 160, 100), L(100, 103, 160, 103), L(130, 103, 130, 104, Broken),
        L(130, 103, 130, 102, Broken), L(100, 97, 160, 97), L(130, 97, 130, 98, Broken),
        L(130, 97, 130, 96, Broken)}},
      {32,
       {L(100, 100, 160, 100), L(100, 103, 160, 103), L(130, 103, 130, 104, Broken),
        L(130, 103, 130, 102, Broken), L(100, 97, 160, 97)}},
  };
  for (const auto& K : Cases) {
    DrawnMol M = MakeMol({{"C", 100, 100}, {"C", 160, 100}}, {{1, 2, K.Code}});
    EXPECT_EQ(Draw(M), K.Want) << "code " << K.Code;
  }
}

// Ticks cross the bond at its midpoint. They are horizontal on a vertical bond, vertical on a
// shallow one and horizontal on a steep one, 3 px each way when the bond is oblique. The made mark
// runs from two thirds to one third of the way from atom 1: for (190,130) that is (160,120) to
// (130,110).
TEST(BondDrawing, MarksOnVerticalAndObliqueBonds) {
  struct Case {
    const char* What;
    double X2, Y2;
    int Code;
    LineList Want;
  } Cases[] = {
      {"vertical broken: horizontal tick",
       100,
       160,
       18,
       {L(100, 100, 100, 160), L(100, 130, 102, 130, Broken), L(100, 130, 98, 130, Broken)}},
      {"shallow oblique broken: upright tick of 3",
       190,
       130,
       18,
       {L(100, 100, 190, 130), L(145, 115, 145, 118, Broken), L(145, 115, 145, 112, Broken)}},
      {"steep oblique broken: level tick of 3",
       130,
       190,
       18,
       {L(100, 100, 130, 190), L(115, 145, 118, 145, Broken), L(115, 145, 112, 145, Broken)}},
      {"oblique made: middle third", 190, 130, 81, {L(100, 100, 190, 130), L(160, 120, 130, 110, Made)}},
  };
  for (const auto& K : Cases) {
    DrawnMol M = MakeMol({{"C", 100, 100}, {"C", K.X2, K.Y2}}, {{1, 2, K.Code}});
    EXPECT_EQ(Draw(M), K.Want) << K.What;
  }
}

// Stereo 1 fills the wedge black, 6 outlines and fills it grey, and 4 outlines it black with a
// white fill. The tip is atom 1, and the base spans atom 2 by a couple of pixels each side.
TEST(BondDrawing, Wedges) {
  struct Case {
    const char* What;
    double X2, Y2;
    int Stereo;
    const char* Want;
  } Cases[] = {
      {"up, horizontal", 140, 100, 1, "polygon 100,100 140,102 140,98 pen=000000 solid brush=000000"},
      {"up, vertical", 100, 140, 1, "polygon 100,100 102,140 98,140 pen=000000 solid brush=000000"},
      {"up, oblique RR>0", 200, 150, 1, "polygon 100,100 201,148 199,152 pen=000000 solid brush=000000"},
      {"up, oblique RR<0", 200, 50, 1, "polygon 100,100 201,52 199,48 pen=000000 solid brush=000000"},
      {"down, horizontal", 140, 100, 6, "polygon 100,100 140,102 140,98 pen=C0C0C0 solid brush=C0C0C0"},
      {"down, vertical", 100, 140, 6, "polygon 100,100 102,140 98,140 pen=C0C0C0 solid brush=C0C0C0"},
      {"down, oblique", 200, 150, 6, "polygon 100,100 201,148 199,152 pen=C0C0C0 solid brush=C0C0C0"},
      {"open, horizontal", 140, 100, 4, "polygon 100,100 140,102 140,98 pen=000000 solid brush=FFFFFF"},
      {"open, vertical", 100, 140, 4, "polygon 100,100 102,140 98,140 pen=000000 solid brush=FFFFFF"},
      {"open, oblique", 200, 150, 4, "polygon 100,100 201,148 199,152 pen=000000 solid brush=FFFFFF"},
  };
  for (const auto& K : Cases) {
    // Codes 18 and 81 would add a tick or made mark to a plain line. With a stereo value set, each
    // case still draws only the polygon.
    for (int Code : {1, 18, 81}) {  // no reaction mark on a wedge
      DrawnMol M = MakeMol({{"C", 100, 100}, {"C", K.X2, K.Y2}}, {{1, 2, Code, K.Stereo}});
      RecordingCanvas C;
      drawBonds(M.Mol, M.Settings, M.Layout, C);
      EXPECT_EQ(C.dump(), LineList{K.Want}) << K.What << " code " << Code;
      // After each wedge, the canvas is left with a black pen and a solid white brush, whatever
      // colours the wedge used.
      EXPECT_EQ(C.pen.color, kBlack);
      EXPECT_EQ(C.brush.color, kWhite);
      EXPECT_EQ(C.brush.style, BrushStyle::Solid);
    }
  }
}

TEST(BondDrawing, OpenWedgeAfterADottedBondStillHasSolidOutline) {
  DrawnMol M = MakeMol({{"C", 100, 100}, {"C", 140, 100}, {"C", 100, 140}}, {{1, 3, 5}, {1, 2, 1, 4}});
  // Bond 1-3 has code 5 and comes out dotted. The open wedge drawn after it must not inherit the
  // dotted pen.
  EXPECT_EQ(Draw(M), (LineList{L(100, 100, 100, 140, Dot),
                               "polygon 100,100 140,102 140,98 pen=000000 solid brush=FFFFFF"}));
}

TEST(BondDrawing, DashedCodesGiveThePenWidthBack) {
  for (int Code : {8, 9}) {
    DrawnMol M = MakeMol({{"C", 100, 100}, {"C", 160, 100}, {"C", 100, 160}}, {{1, 2, Code}, {1, 3, 1}});
    RecordingCanvas C;
    drawBonds(M.Mol, M.Settings, M.Layout, C);
    ASSERT_EQ(C.primitives.size(), 2u);
    // Codes 8 and 9 draw grey dash-dot and dash-dot-dot lines of width 1. The single bond after
    // them is back to the black solid pen.
    EXPECT_EQ(formatPrimitive(C.primitives[0], PrimitiveFormat::Compact),
              L(100, 100, 160, 100, Code == 8 ? "C0C0C0 w=1 dashdot" : "C0C0C0 w=1 dashdotdot"));
    EXPECT_EQ(formatPrimitive(C.primitives[1], PrimitiveFormat::Compact), L(100, 100, 100, 160));
    EXPECT_EQ(C.pen.width, 1);
  }
  // The style is left as the dashed bond set it.
  DrawnMol M = MakeMol({{"C", 100, 100}, {"C", 160, 100}}, {{1, 2, 9}});
  RecordingCanvas C;
  drawBonds(M.Mol, M.Settings, M.Layout, C);
  EXPECT_EQ(C.pen.style, PenStyle::DashDotDot);
  EXPECT_EQ(C.pen.color, kBlack);
}

TEST(BondDrawing, UnknownCodesAndBadAtomNumbersDrawNothing) {
  // None of these codes produces a line or a message.
  for (int Code : {0, 10, 11, 14, 99}) {
    DrawnMol M = MakeMol({{"C", 100, 100}, {"C", 160, 100}}, {{1, 2, Code}});
    std::vector<DrawMessage> Msgs;
    EXPECT_TRUE(Draw(M, &Msgs).empty()) << Code;
    EXPECT_TRUE(Msgs.empty());
  }
  // Atom numbers outside 1..NAtom: the bond is skipped and is no neighbour of the double bond.
  DrawnMol M = MakeMol({{"C", 100, 100}, {"C", 160, 100}, {"C", 60, 140}, {"C", 200, 140}},
                       {{1, 2, 2}, {0, 1, 1}, {2, 7, 1}, {-3, 9, 1}, {1, 3, 1}, {2, 4, 1}});
  LineList D = Draw(M);
  // Bonds 0-1, 2-7 and -3-9 each name an atom outside 1..4. Only the double bond's two lines and
  // bonds 1-3 and 2-4 remain. The inner line is 80 % of 60 px, running from 106 to 154.
  ASSERT_EQ(D.size(), 4u);
  EXPECT_EQ(D[1], L(106, 104, 154, 104));  // two neighbours below: offset down, not centred
}

TEST(BondDrawing, CoincidentAtomsWarnAndStopTheRemainingBonds) {
  DrawnMol M = MakeMol({{"C", 100, 100},
                        {"O", 140, 100},
                        {"C", 60, 100},
                        {"C", 10, 10},
                        {"C", 30, 30},
                        {"C", 50, 50},
                        {"C", 60, 100}},
                       {{1, 2, 1}, {3, 7, 2}, {1, 4, 1}, {3, 3, 1}});
  std::vector<DrawMessage> Msgs;
  bool Finished = true;
  LineList D = Draw(M, &Msgs, &Finished);
  // Atoms 3 and 7 both sit at (60,100). The double bond between them raises one warning and makes
  // drawBonds return false. Bond 1, drawn before it, appears; bonds 1-4 and 3-3 after it do not.
  EXPECT_FALSE(Finished);
  EXPECT_EQ(D, LineList{L(100, 100, 140, 100)});
  ASSERT_EQ(Msgs.size(), 1u);
  EXPECT_EQ(Msgs[0].Kind, MessageKind::Warning);
  EXPECT_EQ(Msgs[0].Text, "Two atoms C(no. 3) and C(no. 7) occupy equal position");
  // Single bonds are not checked: a degenerate stroke and no message.
  DrawnMol S = MakeMol({{"C", 100, 100}, {"C", 100, 100}}, {{1, 2, 1}});
  Msgs.clear();
  EXPECT_EQ(Draw(S, &Msgs), LineList{L(100, 100, 100, 100)});
  EXPECT_TRUE(Msgs.empty());
}

TEST(BondDrawing, SpacingSettingsAreHeldWithinSignedBytes) {
  DrawnMol M = MakeMol({{"C", 100, 100}, {"C", 160, 100}}, {{1, 2, 3}});
  M.Settings.bondSpacing = 255;
  LineList D = Draw(M);
  // A spacing of 255 is held at kMaxBondSpacing, so the triple's first side line lies that far
  // below the axis, not 255 px.
  EXPECT_EQ(D[1], L(100, 100 + kMaxBondSpacing, 160, 100 + kMaxBondSpacing));
}

// Bond drawing: lines, wedges, the offset or centred second line of double bonds,
// and the made/broken marks of reacting bonds.
#include <algorithm>
#include <cmath>

#include "drawsteps.h"
#include "pixround.h"

namespace molview {

std::string CoincidenceText(const TMolModel& M, std::int32_t I, std::int32_t J) {
  return "Two atoms " + M.AtomSym[I] + "(no. " + std::to_string(I) + ") and " + M.AtomSym[J] +
         "(no. " + std::to_string(J) + ") occupy equal position";
}

namespace {

constexpr TColor BondColor = clBlack;
constexpr TColor BondColor2 = clSilver;

bool InRange(const TMolModel& M, std::int32_t A) { return A >= 1 && A <= M.NAtom; }

class TBondDrawer {
public:
  TBondDrawer(TMolModel& M, TMolCanvas& C, const TDrawMessageFn& Msg)
      : M(M), C(C), Msg(Msg),
        DTSpace(std::min(M.DTSpace, MaxDTSpace)),
        SBWidth(std::min(M.SBWidth, MaxSBWidth)) {}

  bool Run();

private:
  void Single();
  void Wedge();
  bool Double();
  void OffsetLayout();
  void CentredLayout();
  void Triple(bool Dotted);
  void Dashed();
  void BondScale();
  void MadeSBond(std::int32_t XM1, std::int32_t YM1, std::int32_t XM2, std::int32_t YM2);
  void BrokenSBond(std::int32_t XM1, std::int32_t YM1, std::int32_t XM2, std::int32_t YM2);

  // The bond at offset (OX, OY), drawn from the I end to the J end.
  void Line(std::int32_t OX, std::int32_t OY) {
    C.MoveTo(XI + OX, YI + OY);
    C.LineTo(XJ + OX, YJ + OY);
  }
  // Perpendicular offsets of an oblique bond for half-distance W.
  void Perpendicular(double W) {
    RR = double(YI - YJ) / double(XI - XJ);
    const double A = std::atan(RR);
    DX = PixRound(std::fabs(W * std::sin(A)) + 0.5);
    DY = PixRound(std::fabs(W * std::cos(A)) + 0.5);
  }
  // Positive: the point lies below the bond's line in model coordinates (y up).
  double SideTest(double X, double Y) const {
    const double XIm = M.AtomX[I], YIm = M.AtomY[I], XJm = M.AtomX[J], YJm = M.AtomY[J];
    if (XJm != XIm) return (YJm - YIm) * (X - XIm) / (XJm - XIm) + (YIm - Y);
    return X - XIm;
  }
  void CountSide(std::int32_t A) {
    const double ZZ = SideTest(M.AtomX[A], M.AtomY[A]);
    if (ZZ > 0) ++SumR;
    else if (ZZ < 0) ++SumL;
  }
  // Marks on the first and second line of a double bond.
  void FirstMarks(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
    if (Code == 28) BrokenSBond(X1, Y1, X2, Y2);
    if (Code == 82) MadeSBond(X1, Y1, X2, Y2);
  }
  void SecondMarks(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
    if (Code == 12 || Code == 82) MadeSBond(X1, Y1, X2, Y2);
    if (Code == 21 || Code == 28) BrokenSBond(X1, Y1, X2, Y2);
  }

  TMolModel& M;
  TMolCanvas& C;
  const TDrawMessageFn& Msg;
  const int DTSpace, SBWidth;

  // The bond being drawn.
  std::int32_t I = 0, J = 0, XI = 0, YI = 0, XJ = 0, YJ = 0;
  int Code = 0, BStereo = 0;
  bool Horiz = false, Vert = false;

  // Working values carried between the steps of one bond (DL also between bonds).
  int DL = 0, DX = 0, DY = 0;
  double RR = 0;
  int SumR = 0, SumL = 0, PendI = 0, PendJ = 0;
  std::int32_t XS1 = 0, YS1 = 0, XS2 = 0, YS2 = 0;
};

bool TBondDrawer::Run() {
  C.Pen.Color = BondColor;
  C.Pen.Width = 1;
  C.Pen.Mode = TPenMode::pmCopy;
  DL = DTSpace;
  for (std::int32_t B = 1; B <= M.NBond; ++B) {
    I = M.At1[B];
    J = M.At2[B];
    if (!InRange(M, I) || !InRange(M, J)) continue;
    XI = M.XS[I]; YI = M.YS[I]; XJ = M.XS[J]; YJ = M.YS[J];
    Horiz = YI == YJ;
    Vert = XI == XJ;
    Code = M.BondTyp[B];
    BStereo = M.BStereo[B];
    switch (Code) {
      case 1: case 18: case 81:
        if (BStereo == 0) Single(); else Wedge();
        break;
      case 2: case 4: case 6: case 12: case 21: case 28: case 82:
        if (!Double()) return false;
        break;
      case 3: case 13: case 23: case 31: case 32: Triple(false); break;
      case 5:
        C.Pen.Style = TPenStyle::psDot;
        Line(0, 0);
        break;
      case 7: Triple(true); break;
      case 8: case 9: Dashed(); break;
      default: break;
    }
  }
  return true;
}

void TBondDrawer::Single() {
  C.Pen.Style = TPenStyle::psSolid;
  Line(0, 0);
  if (Code == 81) MadeSBond(XI, YI, XJ, YJ);
  if (Code == 18) BrokenSBond(XI, YI, XJ, YJ);
}

// Point at atom I, wide end at atom J. Wedges carry no reaction marks.
void TBondDrawer::Wedge() {
  if (BStereo == 1) {
    C.Pen.Color = BondColor;
    C.Brush.Color = BondColor;
    C.Brush.Style = TBrushStyle::bsSolid;
  } else if (BStereo == 6) {
    C.Pen.Color = BondColor2;
    C.Brush.Color = BondColor2;
  }
  // Any other stereo code is an open wedge: black outline on the white brush.
  DL = SBWidth;
  C.Pen.Style = TPenStyle::psSolid;
  if (Horiz) C.Polygon({{XI, YI}, {XJ, YJ + DL}, {XJ, YJ - DL}});
  if (Vert) C.Polygon({{XI, YI}, {XJ + DL, YJ}, {XJ - DL, YJ}});
  if (!Horiz && !Vert) {
    DL = PixRound(SBWidth / 2.0);
    Perpendicular(DL + 0.5);
    if (RR < 0)
      C.Polygon({{XI, YI}, {XJ + DX, YJ + DY}, {XJ - DX, YJ - DY}});
    else
      C.Polygon({{XI, YI}, {XJ + DX, YJ - DY}, {XJ - DX, YJ + DY}});
  }
  C.Pen.Color = BondColor;
  C.Brush.Color = clWhite;
  C.Brush.Style = TBrushStyle::bsSolid;
}

bool TBondDrawer::Double() {
  DL = DTSpace + 1;
  C.Pen.Style = Code == 6 ? TPenStyle::psDot : TPenStyle::psSolid;
  C.Pen.Color = BondColor;
  if (M.AtomX[I] == M.AtomX[J] && M.AtomY[I] == M.AtomY[J]) {
    if (Msg) Msg(TDrawMsgKind::Warning, CoincidenceText(M, I, J));
    return false;
  }
  SumR = SumL = PendI = PendJ = 0;
  for (std::int32_t Z = 1; Z <= M.NBond; ++Z) {
    const std::int32_t IZ = M.At1[Z], JZ = M.At2[Z];
    if (!InRange(M, IZ) || !InRange(M, JZ)) continue;
    PendI += (IZ == I) + (JZ == I);
    PendJ += (IZ == J) + (JZ == J);
    const bool IZOn = IZ == I || IZ == J, JZOn = JZ == I || JZ == J;
    if (IZOn && !JZOn) CountSide(JZ);
    if (JZOn && !IZOn) CountSide(IZ);
  }
  if (SumR == SumL) {
    // Tied neighbours (or none off the bond's line): the centroid's side wins.
    MolCentre(M);
    if (SideTest(M.CentrX, M.CentrY) > 0) ++SumR;
    else SumL = SumR + 1;
  }
  if (PendI > 1 && PendJ > 1) OffsetLayout();
  else CentredLayout();
  return true;
}

// Ring-like bond: the full line, and a shortened inner line toward the side with more neighbours.
void TBondDrawer::OffsetLayout() {
  DL = DTSpace + 1;
  int OX = 0, OY = 0;
  if (Horiz) {
    OX = 0;
    OY = SumR > SumL ? DL : -DL;
  }
  if (Vert) {
    // The positive side of the side test is +x on screen only when the model bond leans with a
    // positive slope (or stands exactly upright); a point right of atom I tells which it is.
    const bool PositiveIsRight = SideTest(M.AtomX[I] + 1.0, M.AtomY[I]) >= 0;
    OX = (SumR > SumL) == PositiveIsRight ? DL : -DL;
    OY = 0;
  }
  if (!Horiz && !Vert) {
    Perpendicular(DL - 0.5);
    if (RR < 0) {
      if (SumR > SumL) { OX = DX; OY = DY; } else { OX = -DX; OY = -DY; }
    } else {
      if (SumL > SumR) { OX = DX; OY = -DY; } else { OX = -DX; OY = DY; }
    }
  }
  XS1 = XI + OX; YS1 = YI + OY;
  XS2 = XJ + OX; YS2 = YJ + OY;
  Line(0, 0);
  FirstMarks(XI, YI, XJ, YJ);
  if (Code == 4) C.Pen.Style = TPenStyle::psDot;
  BondScale();
  C.MoveTo(XS1, YS1);
  C.LineTo(XS2, YS2);
  SecondMarks(XS1, YS1, XS2, YS2);
  C.Pen.Style = TPenStyle::psSolid;
}

// Terminal or chain bond: two lines either side of the axis, the axis itself left empty.
void TBondDrawer::CentredLayout() {
  DL = PixRound(DTSpace / 2.0);
  auto Pair = [this](int OX1, int OY1, int OX2, int OY2) {
    Line(OX1, OY1);
    FirstMarks(XI + OX1, YI + OY1, XJ + OX1, YJ + OY1);
    if (Code == 4) C.Pen.Style = TPenStyle::psDot;
    Line(OX2, OY2);
    SecondMarks(XI + OX2, YI + OY2, XJ + OX2, YJ + OY2);
    C.Pen.Style = TPenStyle::psSolid;
  };
  if (Horiz) Pair(0, DL, 0, -DL);
  if (Vert) Pair(-DL, 0, DL, 0);
  if (!Horiz && !Vert) {
    Perpendicular(DL - 0.5);
    if (RR < 0) Pair(-DX, -DY, DX, DY);
    else Pair(DX, -DY, -DX, DY);
  }
}

void TBondDrawer::Triple(bool Dotted) {
  DL = DTSpace;
  C.Pen.Style = Dotted ? TPenStyle::psDot : TPenStyle::psSolid;
  C.Pen.Color = BondColor;
  Line(0, 0);
  auto Sides = [this, Dotted](int OX1, int OY1, int OX2, int OY2) {
    Line(OX1, OY1);
    if (!Dotted) {
      const std::int32_t X1 = XI + OX1, Y1 = YI + OY1, X2 = XJ + OX1, Y2 = YJ + OY1;
      if (Code == 13 || Code == 23) MadeSBond(X1, Y1, X2, Y2);
      if (Code == 31 || Code == 32) BrokenSBond(X1, Y1, X2, Y2);
    }
    Line(OX2, OY2);
    if (!Dotted) {
      const std::int32_t X1 = XI + OX2, Y1 = YI + OY2, X2 = XJ + OX2, Y2 = YJ + OY2;
      if (Code == 13) MadeSBond(X1, Y1, X2, Y2);
      if (Code == 31) BrokenSBond(X1, Y1, X2, Y2);
    }
  };
  if (Horiz) Sides(0, DL, 0, -DL);
  if (Vert) Sides(DL, 0, -DL, 0);
  if (!Horiz && !Vert) {
    DL = PixRound(DTSpace / 2.0);
    Perpendicular(DL + 0.5);
    if (RR < 0) Sides(DX, DY, -DX, -DY);
    else Sides(DX, -DY, -DX, DY);
  }
}

// Codes 8 and 9: a thin silver line; the pen width is given back, the style is not.
void TBondDrawer::Dashed() {
  const std::int32_t Saved = C.Pen.Width;
  C.Pen.Width = 1;
  C.Pen.Style = Code == 8 ? TPenStyle::psDashDot : TPenStyle::psDashDotDot;
  C.Pen.Color = BondColor2;
  Line(0, 0);
  C.Pen.Width = Saved;
  C.Pen.Color = BondColor;
}

// Shortens the inner line to 80 % about its midpoint.
void TBondDrawer::BondScale() {
  const std::int32_t MidX = PixRound((XS1 + XS2) / 2.0);
  const std::int32_t MidY = PixRound((YS1 + YS2) / 2.0);
  XS1 = PixRound((XS1 - MidX) * 0.8) + MidX;
  XS2 = PixRound((XS2 - MidX) * 0.8) + MidX;
  YS1 = PixRound((YS1 - MidY) * 0.8) + MidY;
  YS2 = PixRound((YS2 - MidY) * 0.8) + MidY;
}

// A thick green stroke over the middle third of the segment.
void TBondDrawer::MadeSBond(std::int32_t XM1, std::int32_t YM1, std::int32_t XM2, std::int32_t YM2) {
  C.Pen.Color = clGreen;
  C.Pen.Width = 3;
  const std::int32_t XB1 = PixRound((XM1 + 2.0 * XM2) / 3), YB1 = PixRound((YM1 + 2.0 * YM2) / 3);
  const std::int32_t XB2 = PixRound((2.0 * XM1 + XM2) / 3), YB2 = PixRound((2.0 * YM1 + YM2) / 3);
  C.MoveTo(XB1, YB1);
  C.LineTo(XB2, YB2);
  C.Pen.Color = BondColor;
  C.Pen.Width = 1;
}

// A thick red tick across the segment's midpoint.
void TBondDrawer::BrokenSBond(std::int32_t XM1, std::int32_t YM1, std::int32_t XM2, std::int32_t YM2) {
  C.Pen.Color = clRed;
  C.Pen.Width = 3;
  const bool Short = Code == 31 || Code == 32;
  int DM = Short ? DTSpace - 2 : DTSpace - 1;
  const std::int32_t XB1 = PixRound((XM1 + XM2) / 2.0), YB1 = PixRound((YM1 + YM2) / 2.0);
  auto VerticalTick = [&] {
    C.MoveTo(XB1, YB1); C.LineTo(XB1, YB1 + DM);
    C.MoveTo(XB1, YB1); C.LineTo(XB1, YB1 - DM);
  };
  auto HorizontalTick = [&] {
    C.MoveTo(XB1, YB1); C.LineTo(XB1 + DM, YB1);
    C.MoveTo(XB1, YB1); C.LineTo(XB1 - DM, YB1);
  };
  if (YM1 == YM2) VerticalTick();
  if (XM1 == XM2) HorizontalTick();
  if (YM1 != YM2 && XM1 != XM2) {
    DM = Short ? DTSpace - 2 : DTSpace;
    const double S = double(YM1 - YM2) / double(XM1 - XM2);
    const double P = -1.0 / S;
    // |p| > 1: the segment is less steep than 45 degrees, so the tick stands upright.
    if (std::fabs(P) > 1) VerticalTick();
    else HorizontalTick();
  }
  C.Pen.Color = BondColor;
  C.Pen.Width = 1;
}

}  // namespace

bool BondDraw(TMolModel& M, TMolCanvas& C, const TDrawMessageFn& Msg) {
  return TBondDrawer(M, C, Msg).Run();
}

}  // namespace molview

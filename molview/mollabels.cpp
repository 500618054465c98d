// Atom labels: symbols in element colours, implicit-hydrogen groups, charge signs and
// the red parity asterisk, written as opaque text over the bond ends.
#include "drawsteps.h"
#include "pixround.h"

namespace molview {

// Colours apply only when AtomColor is set; carbon and any symbol not listed get black.
TColor ElementColor(const std::string& Sym) {
  if (Sym == "N") return clBlue;
  if (Sym == "O") return clRed;
  if (Sym == "S") return clOlive;
  if (Sym == "P") return clFuchsia;
  if (Sym == "F" || Sym == "Cl" || Sym == "Br" || Sym == "I") return clGreen;
  if (Sym == "H") return clTeal;
  return clBlack;
}

namespace {

// Resets name, size, style and colour together because ChargeDraw shrinks the size and the
// asterisk turns the colour red, so callers reapply it before each piece of text.
void LabelFont(const TMolModel& M, TMolCanvas& C, TColor Color = clBlack) {
  C.Font.Name = M.FontNameForAtom;
  C.Font.Size = M.FontSizeForAtom;
  C.Font.Style = TFontStyle::fsPlain;
  C.Font.Color = Color;
}

// These symbols always get their text and go through HydrogDraw; it is the same set that
// ElementColor colours.
bool IsLabelledElement(const std::string& S) {
  return S == "N" || S == "O" || S == "S" || S == "P" || S == "F" || S == "Cl" || S == "Br" ||
         S == "I" || S == "H";
}

// Code 4 draws a dot for the radical; 0, negative and unknown codes give nullptr and draw nothing.
const char* ChargeText(int Code) {
  switch (Code) {
    case 1: return "3+";
    case 2: return "2+";
    case 3: return "+";
    case 4: return ".";
    case 5: return "-";
    case 6: return "2-";
    case 7: return "3-";
  }
  return nullptr;
}

}  // namespace

void ChargeDraw(TMolModel& M, TMolCanvas& C, std::uint8_t IndH, std::int32_t CI,
                const TDrawMessageFn& Msg) {
  // Checked before XS, YS and AtomSym are indexed; a bad index only reports and draws nothing.
  if (CI < 1 || CI > M.NAtom) {
    if (Msg) Msg(TDrawMsgKind::Plain, "ERROR: CHARGE DRAW");
    return;
  }
  // Measured in the full-size label font, before the size drops to 90%.
  const std::int32_t FWH = PixRound(0.33 * C.TextWidth("W"));
  const std::int32_t FHH = PixRound(0.5 * C.TextHeight("H"));
  LabelFont(M, C);
  C.Font.Size = PixRound(0.9 * M.FontSizeForAtom);
  const std::string& Sym = M.AtomSym[CI];
  // The sign starts just past the symbol's width, pulled back by half of FWH; with IndH 1 it also
  // skips the "H" so it follows the hydrogen group.
  std::int32_t CX = M.XS[CI] - PixRound(0.5 * FWH) + C.TextWidth(Sym);
  if (IndH == 1) CX += C.TextWidth("H");
  // Raised: the sign sits at the upper right of the symbol (or of its "H").
  const std::int32_t CY = M.YS[CI] - FHH - PixRound(0.4 * C.TextHeight(Sym));
  if (const char* T = ChargeText(M.Charge[CI])) C.TextOut(CX, CY, T);
}

void HydrogDraw(TMolModel& M, TMolCanvas& C, std::int32_t HI, const TDrawMessageFn& Msg) {
  int NBonds = 0;
  std::int32_t Nbr = HI;
  // Counts this atom's bond ends, skipping bonds whose atom numbers lie outside 1..NAtom; Nbr ends
  // as the other atom of the last matching bond, and a bond to itself counts twice, so it never
  // reads as a lone neighbour.
  for (std::int32_t B = 1; B <= M.NBond; ++B) {
    const std::int32_t A1 = M.At1[B], A2 = M.At2[B];
    if (A1 < 1 || A1 > M.NAtom || A2 < 1 || A2 > M.NAtom) continue;
    if (A1 != HI && A2 != HI) continue;
    NBonds += (A1 == HI) + (A2 == HI);
    Nbr = A1 == HI ? A2 : A1;
  }
  const std::int32_t FHH = PixRound(0.5 * C.TextHeight("H"));
  LabelFont(M, C);
  const std::string& Sym = M.AtomSym[HI];
  const std::int32_t WH = C.TextWidth("H");
  const int H = M.Hydrog[HI];

  // By default the "H" sits right of the symbol, and its count sits lower and one "H" width
  // further right.
  std::int32_t HX = M.XS[HI] + PixRound(0.69 * C.TextWidth(Sym));
  const std::int32_t HY = M.YS[HI] - FHH;
  std::int32_t HXI = HX + PixRound(0.9 * WH) + 1;
  const std::int32_t HYI = HY + PixRound(0.3 * C.TextHeight("H"));
  std::uint8_t IndH = 1;
  // A lone neighbour to the right: the group goes before the symbol (H3C, HO).
  if (NBonds == 1 && M.XS[HI] < M.XS[Nbr]) {
    if (H > 1) {
      HX = M.XS[HI] - PixRound(2.3 * WH);
      HXI = HX + PixRound(0.9 * WH) + 1;
    } else {
      HX = M.XS[HI] - PixRound(1.6 * WH);
    }
    IndH = 0;
  }
  // With no hydrogens the sign goes directly after the symbol.
  if (H == 0) {
    IndH = 0;
    if (M.Charge[HI] != 0) ChargeDraw(M, C, IndH, HI, Msg);
  }
  if (H > 0) {
    LabelFont(M, C);
    // Style 2 writes no hydrogen text, but the charge sign is still drawn.
    if (M.DrawStyle == 1) {
      // The opaque space blanks one more pixel column left of the "H".
      C.TextOut(HX - 1, HY, " ");
      C.TextOut(HX, HY, "H");
    }
    if (M.Charge[HI] != 0) ChargeDraw(M, C, IndH, HI, Msg);
  }
  if (H > 1) {
    LabelFont(M, C);
    if (M.DrawStyle == 1) C.TextOut(HXI, HYI, std::to_string(H));
  }
}

void DrawAtoms(TMolModel& M, TMolCanvas& C, const TDrawMessageFn& Msg) {
  LabelFont(M, C);
  const std::int32_t FWH = PixRound(0.33 * C.TextWidth("W"));
  const std::int32_t FHH = PixRound(0.5 * C.TextHeight("H"));
  for (std::int32_t I = 1; I <= M.NAtom; ++I) {
    const std::string& Sym = M.AtomSym[I];
    const std::int32_t X = M.XS[I] - FWH, Y = M.YS[I] - FHH;
    if (IsLabelledElement(Sym)) {
      LabelFont(M, C, M.AtomColor ? ElementColor(Sym) : clBlack);
      C.TextOut(X, Y, Sym);
      HydrogDraw(M, C, I, Msg);
    } else if (Sym == "C") {
      // Skeletal carbon: only methyl/methane groups and charged carbons get text.
      if (M.Charge[I] != 0 || M.Hydrog[I] == 3 || M.Hydrog[I] == 4) {
        LabelFont(M, C);
        if (M.DrawStyle == 1) C.TextOut(X, Y, "C");
        HydrogDraw(M, C, I, Msg);
      }
    } else {
      LabelFont(M, C);
      C.TextOut(X, Y, Sym);
      ChargeDraw(M, C, 0, I, Msg);
    }
    // The asterisk goes below and to the right of the atom position; the red colour stays set
    // until the next LabelFont call.
    if (M.Stereo[I] == 7) {
      C.Font.Color = clRed;
      C.TextOut(M.XS[I] + FWH, M.YS[I] + FWH, "*");
    }
  }
}

}  // namespace molview

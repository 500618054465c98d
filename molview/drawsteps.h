// The steps that paint one structure record on a canvas: fitting, bonds, atom labels
// and the formula line, run in that order by MoleculeDraw. They read the model and
// write only its drawing fields (MolArea, Slope, XIcept, YIcept, XS, YS, R, the
// centroid and NamEmpi). Pixel coordinates: origin top left, y down; model: y up.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "molcanvas.h"
#include "molmodel.h"

namespace molview {

enum class TDrawMsgKind {
  Warning,  // a warning box with one OK button (coincident atoms)
  Plain,    // a plain message box ("ERROR: CHARGE DRAW")
};
using TDrawMessageFn = std::function<void(TDrawMsgKind, const std::string&)>;

constexpr double MRG = 0.1;  // margin fraction of the fitting

// Largest spacing settings whose offsets still fit the signed bytes the drawing was
// laid out for (DTSpace + 1 <= 127).
constexpr std::uint8_t MaxDTSpace = 126;
constexpr std::uint8_t MaxSBWidth = 127;

// The paint pipeline: stores ClientR in M.R, fits, then bonds, atoms, formula line.
// When the client area is too small for a positive scale only the formula line is drawn.
void MoleculeDraw(TMolModel& M, TMolCanvas& C, const TRect& ClientR, const TDrawMessageFn& Msg = {});

// Fitting. ToScale maps AtomX/AtomY into M.R and writes XS/YS; it answers false (and writes
// no pixel position) when atoms exist but the screen box is empty, so the scale would not be
// positive.
bool ToScale(TMolModel& M);
void MinMax_XY(const double* A, const double* B, std::int32_t L, std::int32_t U, double& A_L,
               double& A_H, double& B_L, double& B_H);
void MolCentre(TMolModel& M);

// Bonds, from 1 to NBond. Answers false when it stopped at two coincident atoms of a double
// bond, after reporting them through Msg; the remaining bonds are then not drawn.
bool BondDraw(TMolModel& M, TMolCanvas& C, const TDrawMessageFn& Msg = {});
// "Two atoms C(no. 3) and C(no. 7) occupy equal position"
std::string CoincidenceText(const TMolModel& M, std::int32_t I, std::int32_t J);

// Atom labels with their implicit hydrogens, charges and the red parity asterisk.
void DrawAtoms(TMolModel& M, TMolCanvas& C, const TDrawMessageFn& Msg = {});
void HydrogDraw(TMolModel& M, TMolCanvas& C, std::int32_t HI, const TDrawMessageFn& Msg = {});
void ChargeDraw(TMolModel& M, TMolCanvas& C, std::uint8_t IndH, std::int32_t CI,
                const TDrawMessageFn& Msg = {});
// Element colour of a label symbol (black for carbon and every symbol outside the table).
TColor ElementColor(const std::string& Sym);

// The formula with lowered counts and "MW " with the weight, along the bottom of M.R.
void EmpiFormDraw(TMolModel& M, TMolCanvas& C);

}  // namespace molview

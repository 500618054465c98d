// Model-to-pixel fitting: one scale for both axes, bounding box centred in a screen box
// that leaves a margin top and left and a wider band right and bottom.
#include <algorithm>

#include "drawsteps.h"
#include "pixround.h"

namespace molview {

void MinMax_XY(const double* A, const double* B, std::int32_t L, std::int32_t U, double& A_L,
               double& A_H, double& B_L, double& B_H) {
  A_L = A_H = A[L];
  B_L = B_H = B[L];
  for (std::int32_t I = L; I <= U; ++I) {
    if (A[I] < A_L) A_L = A[I];
    if (A[I] > A_H) A_H = A[I];
    if (B[I] < B_L) B_L = B[I];
    if (B[I] > B_H) B_H = B[I];
  }
}

void MolCentre(TMolModel& M) {
  if (M.NAtom <= 0) return;
  double SX = 0, SY = 0, SZ = 0;
  for (std::int32_t I = 1; I <= M.NAtom; ++I) {
    SX += M.AtomX[I];
    SY += M.AtomY[I];
    SZ += M.AtomZ[I];
  }
  M.CentrX = SX / M.NAtom;
  M.CentrY = SY / M.NAtom;
  M.CentrZ = SZ / M.NAtom;
}

bool ToScale(TMolModel& M) {
  M.MolArea = M.NAtom < 1 ? 0.05 : 0.9;
  std::int32_t Marg = std::min(M.R.right, M.R.bottom);
  Marg = PixRound(M.MolArea * MRG * Marg);
  if (Marg < 20) Marg = 20;
  const std::int32_t XSMin = M.R.left + Marg;
  const std::int32_t XSMax = PixRound(M.R.right * M.MolArea - Marg);
  const std::int32_t YSMin = M.R.top + Marg;
  const std::int32_t YSMax = PixRound(M.R.bottom * M.MolArea - Marg);
  // A box without room would give a zero or negative scale, i.e. a collapsed or mirrored picture.
  if (M.NAtom < 1) return true;
  if (XSMax <= XSMin || YSMax <= YSMin) return false;

  double XMin, XMax, YMin, YMax;
  MinMax_XY(M.AtomX.data(), M.AtomY.data(), 1, M.NAtom, XMin, XMax, YMin, YMax);
  // A zero extent is taken as one model unit, so a single atom or a straight chain still fits.
  const double FX = XMax != XMin ? (XSMax - XSMin) / (XMax - XMin) : double(XSMax - XSMin);
  const double FY = YMax != YMin ? (YSMax - YSMin) / (YMax - YMin) : double(YSMax - YSMin);
  M.Slope = FX > FY ? FY : FX;
  const double XC = (XMax + XMin) * 0.5, YC = (YMax + YMin) * 0.5;
  const double XSC = (XSMin + XSMax) * 0.5, YSC = (YSMin + YSMax) * 0.5;
  M.XIcept = XSC - XC * M.Slope;
  M.YIcept = YSC - YC * M.Slope;

  const std::size_t Need = static_cast<std::size_t>(M.NAtom) + 1;
  if (M.XS.size() < Need) M.XS.resize(Need);
  if (M.YS.size() < Need) M.YS.resize(Need);
  // Coordinates near the double limit can put a position at the 32-bit limits; the drawing adds
  // offsets to positions, so they are held where that cannot overflow.
  static constexpr std::int32_t PixLimit = 1 << 24;
  auto Pix = [](double V) { return std::clamp(PixRound(V), -PixLimit, PixLimit); };
  for (std::int32_t I = 1; I <= M.NAtom; ++I) {
    M.XS[I] = Pix(M.Slope * M.AtomX[I] + M.XIcept);
    // Flip y: rounding first, then mirror within the band YSMin..YSMax.
    M.YS[I] = (YSMax + Marg) - Pix(M.Slope * M.AtomY[I] + M.YIcept);
  }
  return true;
}

}  // namespace molview

// Small hand-built records for the drawing tests. Atoms are placed by their screen
// position; the model coordinates are the same numbers with y pointing up, so the side
// tests see the picture the test author sees.
#pragma once

#include <string>
#include <vector>

#include "drawsteps.h"
#include "pixround.h"
#include "reccanvas.h"

namespace molview::testing {

struct TAtomDef {
  std::string Sym;
  double SX, SY;  // screen position; the model has (SX, -SY)
  int Charge = 0;
  int Hydrog = 0;
  int Stereo = 0;
};

struct TBondDef {
  int A1, A2, Typ;
  int Stereo = 0;
};

inline TMolModel MakeMol(const std::vector<TAtomDef>& Atoms, const std::vector<TBondDef>& Bonds) {
  TMolModel M;
  M.NAtom = static_cast<int>(Atoms.size());
  M.NBond = static_cast<int>(Bonds.size());
  M.SizeArrays();
  for (int I = 1; I <= M.NAtom; ++I) {
    const TAtomDef& A = Atoms[I - 1];
    M.AtomSym[I] = A.Sym;
    M.AtomX[I] = A.SX;
    M.AtomY[I] = -A.SY;
    M.XS[I] = PixRound(A.SX);
    M.YS[I] = PixRound(A.SY);
    M.Charge[I] = static_cast<std::int8_t>(A.Charge);
    M.Hydrog[I] = static_cast<std::uint8_t>(A.Hydrog);
    M.Stereo[I] = static_cast<std::uint8_t>(A.Stereo);
  }
  for (int B = 1; B <= M.NBond; ++B) {
    const TBondDef& S = Bonds[B - 1];
    M.At1[B] = S.A1;
    M.At2[B] = S.A2;
    M.BondTyp[B] = static_cast<std::uint8_t>(S.Typ);
    M.BStereo[B] = static_cast<std::uint8_t>(S.Stereo);
  }
  M.Display_Something = true;
  return M;
}

struct TMsg {
  TDrawMsgKind Kind;
  std::string Text;
};

}  // namespace molview::testing

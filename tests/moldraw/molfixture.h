// Small hand-built records for the drawing tests. Atoms are placed by their screen
// position; the model coordinates are the same numbers with y pointing up, so the side
// tests see the picture the test author sees.
#pragma once

#include <string>
#include <vector>

#include "pixel_round.h"
#include "recording_canvas.h"
#include "structure_drawing.h"

namespace molview::testing {

struct AtomDef {
  std::string Sym;
  double SX, SY;  // screen position; the model has (SX, -SY)
  int Charge = 0;
  int Hydrog = 0;
  int Stereo = 0;
};

struct BondDef {
  int A1, A2, Typ;
  int Stereo = 0;
};

// A molecule with default settings and a layout that puts every atom at its screen position,
// as if it had been fitted already.
struct DrawnMol {
  Molecule Mol;
  DrawSettings Settings;
  StructureLayout Layout;
};

inline DrawnMol MakeMol(const std::vector<AtomDef>& Atoms, const std::vector<BondDef>& Bonds) {
  DrawnMol D;
  for (const AtomDef& A : Atoms) {
    Atom At;
    At.symbol = A.Sym;
    At.x = A.SX;
    At.y = -A.SY;
    At.chargeCode = static_cast<std::int8_t>(A.Charge);
    At.hydrogens = static_cast<std::uint8_t>(A.Hydrog);
    At.parity = static_cast<std::uint8_t>(A.Stereo);
    D.Mol.atoms.push_back(At);
    D.Layout.atomPositions.push_back({pixRound(A.SX), pixRound(A.SY)});
  }
  for (const BondDef& S : Bonds)
    D.Mol.bonds.push_back(
        {S.A1, S.A2, static_cast<std::uint8_t>(S.Typ), static_cast<std::uint8_t>(S.Stereo)});
  return D;
}

struct DrawMessage {
  MessageKind Kind;
  std::string Text;
};

}  // namespace molview::testing

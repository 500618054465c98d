// What the charge field of an atom line means: 0 none, 1 = +3, 2 = +2, 3 = +1, 4 = doublet
// radical, 5 = -1, 6 = -2, 7 = -3. One table serves the chemistry and the labels.
#pragma once

#include <cstdint>
#include <string>

#include "molecule.h"

namespace molview {

struct ChargeCodeInfo {
  const char* label = nullptr;  // drawn beside the symbol; nullptr: nothing drawn
  int valences = 0;             // valences the charge takes up: its magnitude, 1 for the radical
  // Which allowed valence a charged atom takes: codes up to the radical (and negative ones) the
  // largest for groups 5..7, codes past it (anions, unknown codes above 7) the largest for
  // groups 1..3; the smallest otherwise.
  bool pastRadical = false;
  int charge = 0;  // the formal charge; 0 for the radical
};

ChargeCodeInfo chargeCodeInfo(std::int8_t code);

// The code of a formal charge and, on an uncharged atom, of a doublet radical (the only radical
// the field holds); 0 for what the field cannot hold.
std::int8_t chargeCodeOf(int charge, unsigned radicalElectrons = 0);

// The atom's formal charge: its own charge when one was given beyond the code, else the code's.
int formalCharge(const Atom& atom);
// Unpaired electrons: the atom's own count when given, else 1 for the radical code.
int radicalElectronsOf(const Atom& atom);
// What is drawn beside the symbol: "+", "2+", "4+", "-", "3-", "." for an uncharged radical;
// empty when nothing is.
std::string chargeLabel(const Atom& atom);
// True when the atom carries a charge code, a charge or a radical: such an atom is labelled.
bool isChargedOrRadical(const Atom& atom);
// The mass number the atom names: its isotope, else the element's rounded weight plus the atom
// block's mass difference when that is not 0; 0 for neither.
int massNumberOf(const Atom& atom);

}  // namespace molview

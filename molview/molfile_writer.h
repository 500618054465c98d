// A Molecule as V2000 molfile text: what the SD export writes for structures that come from a
// SMILES (or from no source at all). Read back by our molfile reader it gives the same atoms,
// bonds, codes and coordinates (to four decimals).
#pragma once

#include <string>
#include <string_view>

#include "molecule.h"

namespace molview {

// Appends the molfile of `molecule`, title line first (line breaks in it become blanks), through
// "M  END" and its LF. Charge codes, mass differences (those that fit the atom line's two
// columns), the valence field and wedges stand in the atom and bond lines as the model holds
// them; "M  CHG", "M  RAD" and "M  ISO" lines give every charge (also those beyond the charge
// codes), doublet and triplet radicals and isotopes, as readers that take them (and then ignore
// the atom line's charge field) expect.
void appendMolfile(std::string& out, const Molecule& molecule, std::string_view title);

// A molfile with no atoms and no bonds: a valid header, a counts line of zeros and "M  END".
void appendEmptyMolfile(std::string& out, std::string_view title);

std::string molfileText(const Molecule& molecule, std::string_view title = {});

}  // namespace molview

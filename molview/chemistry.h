// The chemistry step: element data, implicit hydrogens, the empirical formula and the weight of
// a molecule, worked out from its atoms' symbols and charge codes and its bonds' codes.
#pragma once

#include <string>

#include "molecule.h"

namespace molview {

// Copies the element data of the atom's symbol (valences, group, atomic weight) into the atom;
// zeros when the symbol is not in the element table.
void lookUpElement(Atom& atom);

// Works out every atom's bond-order sum and implicit hydrogens from its element data. Bonds with
// an end outside the molecule's atoms are left out.
void workOutHydrogens(Molecule& molecule);

// workOutHydrogens, then the formula entries in print order and the molecular weight.
void workOutFormula(Molecule& molecule);

// Everything a molecule built in code needs before it is drawn: lookUpElement for every atom,
// then workOutFormula.
void completeChemistry(Molecule& molecule);

// The formula entries as text, counts of 1 left out, e.g. "C6H6".
std::string formulaText(const Molecule& molecule);
// "MW " and the weight with exactly three decimals, e.g. "MW 78.113".
std::string weightText(double molecularWeight);

}  // namespace molview

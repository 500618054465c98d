// Implicit hydrogens and the empirical formula of the record held in a model.
#pragma once

#include <string>

#include "molmodel.h"

namespace molview {

// Copies the element data of atom I's symbol (ValeRow, Period, AW) into the model; zeros when the
// symbol is not in the element table.
void LookUpElement(TMolModel& M, int I);

// Works out SceVale (bond-order sum) and Hydrog (implicit hydrogens) of every atom. Bonds with an
// atom number outside 1..NAtom are left out.
void NumAttaHydr(TMolModel& M);

// NumAttaHydr, then the formula entries (SumEmpi, AtomEmp, CoefEmp) in print order and MW.
void PrepEmpiFormula(TMolModel& M);

// The formula entries as text, counts of 1 left out, e.g. "C6H6".
std::string FormulaText(const TMolModel& M);
// "MW " and the weight with exactly three decimals, e.g. "MW 78.113".
std::string WeightText(double MW);

} // namespace molview

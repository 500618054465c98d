// The element table: valences, group number and atomic weight of elements 1 (H) to 103 (Lr).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "molmodel.h"

namespace molview {

struct ELEMENT {
  std::string_view ES; // symbol, capitalised as in the periodic table
  std::string_view EN; // English name
  // Allowed valences, entries 1..MAXVALE: V[1] is 0, then ascending valences, then zeros.
  std::array<std::uint8_t, MAXVALE + 1> V;
  std::uint8_t P; // group number in the short periodic table (0 for noble gases)
  double AW;      // atomic weight
};

// Rows 1..SUMELEM in order of atomic number; row 0 is unused.
extern const std::array<ELEMENT, SUMELEM + 1> ELEM;

// Row of the element whose symbol equals Sym exactly (case-sensitive), or nullptr.
const ELEMENT* FindElement(std::string_view Sym);

} // namespace molview

// The element table: valences, group and atomic weight of elements 1 (H) to 103 (Lr).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "molecule.h"

namespace molview {

inline constexpr int kElementCount = 103;

struct Element {
  std::string_view symbol;  // capitalised as in the periodic table
  std::string_view name;    // English name
  ValenceRow valences;
  std::uint8_t group;  // group in the short periodic table (0 for noble gases)
  double atomicWeight;
};

// Rows 1..kElementCount in order of atomic number; row 0 is blank.
extern const std::array<Element, kElementCount + 1> kElements;

// Row of the element whose symbol equals `symbol` exactly (case-sensitive), or nullptr.
const Element* findElement(std::string_view symbol);

}  // namespace molview

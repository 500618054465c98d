// What each bond-type code of a bond line means: how many valences it uses (for the implicit
// hydrogens), how it is drawn, and the reaction marks on its lines. The codes beyond 1..9 are
// reacting bonds: the digits give the order before and after (12: single made double, 21:
// double broken to single, ...). One table serves the chemistry and the drawing.
#pragma once

#include <cstdint>

namespace molview {

enum class BondShape {
  None,          // not drawn
  Single,        // a line, or a wedge when the bond has a stereo code
  DottedSingle,  // 5
  Double,        // two lines
  DottedDouble,  // 6: both lines dotted
  Aromatic,      // 4: the second line dotted
  Triple,
  DottedTriple,  // 7
  DashDot,       // 8: thin silver line
  DashDotDot,    // 9
};

enum class BondMark {
  None,
  Made,    // a thick green stroke over the middle third of the line
  Broken,  // a thick red tick across the line's midpoint
};

struct BondCodeInfo {
  int order = 0;          // valences the bond uses at each end
  bool aromatic = false;  // counts towards an atom's aromatic bonds
  BondShape shape = BondShape::None;
  // Marks: a single bond's one line; a double bond's first and second line; a triple bond's
  // two side lines (its middle line carries none).
  BondMark firstMark = BondMark::None;
  BondMark secondMark = BondMark::None;
};

// The meaning of a bond-type code; codes the table does not hold mean nothing (order 0, not drawn).
const BondCodeInfo& bondCodeInfo(std::uint8_t code);

}  // namespace molview

// How a structure is drawn: the viewer's published settings and the label font.
#pragma once

#include <cstdint>
#include <string>

namespace molview {

// Largest spacings whose offsets still fit the signed bytes the drawing was laid out for
// (bondSpacing + 1 <= 127).
inline constexpr std::uint8_t kMaxBondSpacing = 126;
inline constexpr std::uint8_t kMaxWedgeWidth = 127;

struct DrawSettings {
  bool terminalGroupLabels = true;  // label methyl groups and hetero atoms' hydrogens
  std::uint8_t bondSpacing = 3;     // pixels between the lines of double and triple bonds
  std::uint8_t wedgeWidth = 2;      // half-width of the wide end of a wedge
  bool colorAtoms = true;           // hetero-atom labels in element colours
  std::int32_t fontSize = 9;        // points
  std::string fontName = "Times New Roman";
};

}  // namespace molview

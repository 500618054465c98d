/*
 * Maps the charge field's codes to labels, used valences and formal charges, and back again. The
 * atom helpers use the atom's own charge, radical count or isotope first and fall back to what the
 * code or the element table gives.
 */
#include "charge_codes.h"

#include <cmath>

#include "element_table.h"

namespace molview {

ChargeCodeInfo chargeCodeInfo(std::int8_t code) {
  switch (code) {
    case 1:
      return {"3+", 3, false, 3};
    case 2:
      return {"2+", 2, false, 2};
    case 3:
      return {"+", 1, false, 1};
    case 4:
      return {".", 1, false, 0};
    case 5:
      return {"-", 1, true, -1};
    case 6:
      return {"2-", 2, true, -2};
    case 7:
      return {"3-", 3, true, -3};
    default:
      // Unknown codes have no label and no charge, but pastRadical still follows the code, so 8
      // and above count as past the radical.
      return {nullptr, 0, code > 4, 0};
  }
}

std::int8_t chargeCodeOf(int charge, unsigned radicalElectrons) {
  // The radical code and charge 0 never match, so only charges from -3 to +3 other than 0 find a
  // code. For example, -2 finds 6, while +5 falls through to 0.
  for (std::int8_t code = 1; code <= 7; ++code)
    if (code != 4 && chargeCodeInfo(code).charge == charge && charge != 0) return code;
  return charge == 0 && radicalElectrons == 1 ? 4 : 0;
}

int formalCharge(const Atom& atom) {
  return atom.charge != 0 ? atom.charge : chargeCodeInfo(atom.chargeCode).charge;
}

int radicalElectronsOf(const Atom& atom) {
  if (atom.radicalElectrons != 0) return atom.radicalElectrons;
  return atom.chargeCode == 4 ? 1 : 0;
}

std::string chargeLabel(const Atom& atom) {
  const int charge = formalCharge(atom);
  if (charge == 0) {
    // With no charge anywhere, a nonzero code is either the radical or an unknown one: 4 shows
    // ".", and an unknown code shows nothing.
    if (atom.charge == 0 && atom.chargeCode != 0) {
      const char* label = chargeCodeInfo(atom.chargeCode).label;
      return label ? label : "";
    }
    return radicalElectronsOf(atom) > 0 ? "." : "";
  }
  const int magnitude = charge < 0 ? -charge : charge;
  // For example, -3 gives "3-" and +1 gives "+". Charges beyond the code table, such as +4, still
  // get a label.
  return (magnitude > 1 ? std::to_string(magnitude) : std::string()) + (charge > 0 ? "+" : "-");
}

bool isChargedOrRadical(const Atom& atom) {
  return atom.chargeCode != 0 || atom.charge != 0 || atom.radicalElectrons != 0;
}

int massNumberOf(const Atom& atom) {
  if (atom.isotope != 0) return atom.isotope;
  if (atom.massDifference == 0) return 0;
  const Element* e = findElement(atom.symbol);
  // An element weighing 12.011 rounds to 12, so a mass difference of 1 gives 13.
  return e ? static_cast<int>(std::lround(e->atomicWeight)) + atom.massDifference : 0;
}

}  // namespace molview

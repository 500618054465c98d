#include "charge_codes.h"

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
      return {nullptr, 0, code > 4, 0};
  }
}

std::int8_t chargeCodeOf(int charge, unsigned radicalElectrons) {
  for (std::int8_t code = 1; code <= 7; ++code)
    if (code != 4 && chargeCodeInfo(code).charge == charge && charge != 0) return code;
  return charge == 0 && radicalElectrons == 1 ? 4 : 0;
}

}  // namespace molview

#include "charge_codes.h"

namespace molview {

ChargeCodeInfo chargeCodeInfo(std::int8_t code) {
  switch (code) {
    case 1:
      return {"3+", 3, false};
    case 2:
      return {"2+", 2, false};
    case 3:
      return {"+", 1, false};
    case 4:
      return {".", 1, false};
    case 5:
      return {"-", 1, true};
    case 6:
      return {"2-", 2, true};
    case 7:
      return {"3-", 3, true};
    default:
      return {nullptr, 0, code > 4};
  }
}

}  // namespace molview

// What the charge field of an atom line means: 0 none, 1 = +3, 2 = +2, 3 = +1, 4 = doublet
// radical, 5 = -1, 6 = -2, 7 = -3. One table serves the chemistry and the labels.
#pragma once

#include <cstdint>

namespace molview {

struct ChargeCodeInfo {
  const char* label = nullptr;  // drawn beside the symbol; nullptr: nothing drawn
  int valences = 0;             // valences the charge takes up: its magnitude, 1 for the radical
  // Which allowed valence a charged atom takes: codes up to the radical (and negative ones) the
  // largest for groups 5..7, codes past it (anions, unknown codes above 7) the largest for
  // groups 1..3; the smallest otherwise.
  bool pastRadical = false;
};

ChargeCodeInfo chargeCodeInfo(std::int8_t code);

}  // namespace molview

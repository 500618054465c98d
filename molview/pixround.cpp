#include "pixround.h"

#include <cmath>
#include <limits>

namespace molview {

std::int32_t PixRound(double V) {
  if (std::isnan(V)) return 0;
  constexpr double Lo = std::numeric_limits<std::int32_t>::min();
  constexpr double Hi = std::numeric_limits<std::int32_t>::max();
  if (V <= Lo) return std::numeric_limits<std::int32_t>::min();
  if (V >= Hi) return std::numeric_limits<std::int32_t>::max();
  // Explicit rather than relying on the floating-point environment's rounding mode.
  double F = std::floor(V);
  double D = V - F;
  if (D > 0.5 || (D == 0.5 && std::fmod(F, 2.0) != 0.0)) F += 1.0;
  return static_cast<std::int32_t>(F);
}

}  // namespace molview

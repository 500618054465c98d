#include "pixel_round.h"

#include <cmath>
#include <limits>

namespace molview {

std::int32_t pixRound(double v) {
  if (std::isnan(v)) return 0;
  constexpr double kLo = std::numeric_limits<std::int32_t>::min();
  constexpr double kHi = std::numeric_limits<std::int32_t>::max();
  if (v <= kLo) return std::numeric_limits<std::int32_t>::min();
  if (v >= kHi) return std::numeric_limits<std::int32_t>::max();
  // Explicit rather than relying on the floating-point environment's rounding mode.
  double f = std::floor(v);
  double d = v - f;
  if (d > 0.5 || (d == 0.5 && std::fmod(f, 2.0) != 0.0)) f += 1.0;
  return static_cast<std::int32_t>(f);
}

}  // namespace molview

// Every real-to-pixel conversion of the drawing goes through pixRound, so the
// whole picture rounds one way: to the nearest integer, halves to the even one.
#pragma once

#include <cstdint>

namespace molview {

// 2.5 -> 2, 3.5 -> 4, -2.5 -> -2. Values beyond the 32-bit range saturate; NaN gives 0.
std::int32_t pixRound(double v);

}  // namespace molview

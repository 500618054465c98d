// Deterministic generator of large CSV prediction tables for the benchmarks.
#pragma once

#include <cstdint>
#include <string>

#include "bench_random.h"

// A CSV table of Rows rows and Models models ("m1_pred", "m1_proba", ...) with text labels low,
// mid and high and three-decimal confidences; about 70% of predictions are right, 3% empty.
// The same arguments give the same text; 1,000,000 rows of 3 models are about 40 MB.
inline std::string MakeCsvTable(int Rows, int Models, std::uint64_t Seed = 42) {
  static const char* const kLabels[] = {"low", "mid", "high"};
  Lcg Random(Seed);
  std::string T;
  T.reserve(static_cast<std::size_t>(Rows) * (6 + 12 * static_cast<std::size_t>(Models)));
  T += "y_true";
  for (int J = 1; J <= Models; ++J) T += ",m" + std::to_string(J) + "_pred,m" + std::to_string(J) + "_proba";
  T += '\n';
  for (int R = 0; R < Rows; ++R) {
    const std::uint32_t Exp = Random.Below(3);
    T += kLabels[Exp];
    for (int J = 0; J < Models; ++J) {
      const std::uint32_t P = Random.Below(100);
      T += ',';
      if (P >= 3) T += kLabels[P < 73 ? Exp : (Exp + 1 + Random.Below(2)) % 3];
      T += ",0.";
      T += std::to_string(100 + Random.Below(900));
    }
    T += '\n';
  }
  return T;
}

// Deterministic generator of large CSV prediction tables for the benchmarks.
#pragma once

#include <cstdint>
#include <cstdio>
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

// A CSV table of Rows rows and Models models given only as per-class probabilities, as
// scikit-learn's predict_proba is written: "y_true,m1_proba_high,m1_proba_low,m1_proba_mid,...",
// six decimals each, the true class likeliest about 70% of the time, 1% of rows without them.
// 1,000,000 rows of 3 models are about 100 MB.
inline std::string MakeProbabilityTable(int Rows, int Models, std::uint64_t Seed = 42) {
  static const char* const kLabels[] = {"high", "low", "mid"};
  Lcg Random(Seed);
  std::string T;
  T.reserve(static_cast<std::size_t>(Rows) * (6 + 27 * static_cast<std::size_t>(Models)));
  T += "y_true";
  for (int J = 1; J <= Models; ++J)
    for (const char* L : kLabels) T += ",m" + std::to_string(J) + "_proba_" + L;
  T += '\n';
  char Buf[16];
  for (int R = 0; R < Rows; ++R) {
    const std::uint32_t Exp = Random.Below(3);
    T += kLabels[Exp];
    for (int J = 0; J < Models; ++J) {
      if (Random.Below(100) == 0) {
        T += ",,,";
        continue;
      }
      const std::uint32_t Top = Random.Below(100) < 70 ? Exp : (Exp + 1 + Random.Below(2)) % 3;
      // The top class takes 0.34..1, the other two share the rest.
      const std::uint32_t High = 340000 + Random.Below(660001);
      const std::uint32_t Second = Random.Below(1000001 - High);
      std::uint32_t P[3];
      P[Top] = High;
      P[(Top + 1) % 3] = Second;
      P[(Top + 2) % 3] = 1000000 - High - Second;
      for (std::uint32_t V : P) {
        std::snprintf(Buf, sizeof Buf, ",%u.%06u", V / 1000000, V % 1000000);
        T += Buf;
      }
    }
    T += '\n';
  }
  return T;
}

// Deterministic generator of large prediction tables for the benchmarks.
#pragma once

#include <cstdint>
#include <string>

#include "bench_random.h"

// A tagged table of Compounds records, Models models and Classes classes, with confidences.
// About 70% of predictions are right, 3% are "?"; the same arguments give the same text.
inline std::string MakeTable(int Compounds, int Models, int Classes = 3, std::uint64_t Seed = 42) {
  Lcg Random(Seed);
  std::string T;
  T.reserve(static_cast<std::size_t>(Compounds) * (12 + 8 * static_cast<std::size_t>(Models)));
  T += "#SDF bench.sdf\n#Classes " + std::to_string(Classes) + "\n#Predictions " + std::to_string(Models) +
       "\n";
  std::string Confs;
  for (int ID = 1; ID <= Compounds; ++ID) {
    const std::uint32_t Exp = Random.Below(Classes);
    T += std::to_string(ID);
    T += ' ';
    T += std::to_string(Exp);
    Confs.clear();
    for (int J = 0; J < Models; ++J) {
      const std::uint32_t R = Random.Below(100);
      T += ' ';
      if (R < 3)
        T += '?';
      else
        T += std::to_string(R < 73 ? Exp : (Exp + 1 + Random.Below(Classes - 1)) % Classes);
      Confs += " 0.";
      Confs += std::to_string(100 + Random.Below(900));
    }
    T += Confs;
    T += '\n';
  }
  return T;
}

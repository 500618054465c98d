// A fixed random generator for the benchmarks' inputs, so every run and every machine sees the
// same tables and files.
#pragma once

#include <cstdint>

struct Lcg {
  std::uint64_t S;
  explicit Lcg(std::uint64_t Seed) : S(Seed) {}
  std::uint64_t Step() { return S = S * 6364136223846793005ULL + 1442695040888963407ULL; }
  std::uint32_t Next() { return static_cast<std::uint32_t>(Step() >> 33); }
  std::uint32_t Below(std::uint32_t N) { return Next() % N; }
};

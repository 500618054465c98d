// Helpers of the robustness tests: files written in pieces, peak memory, an address-space cap.
// Scratch folders and whole-file reads and writes come from the results tests' helpers.
#pragma once

#include "testutil.h"

#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace robust {

// Head, then Unit repeated until at least Bytes bytes of it, then Tail; written piece by piece
// so the test itself never holds the big text in memory.
inline std::uint64_t WriteRepeated(const std::string& Path, const std::string& Head, const std::string& Unit,
                                   std::uint64_t Bytes, const std::string& Tail) {
  std::ofstream F(Path, std::ios::binary);
  F << Head;
  std::string Block;
  while (Block.size() < (1u << 20)) Block += Unit;
  std::uint64_t Done = 0;
  while (Done < Bytes) {
    F << Block;
    Done += Block.size();
  }
  F << Tail;
  return Head.size() + Done + Tail.size();
}

// Peak resident memory of the process so far, in bytes.
inline std::uint64_t PeakRss() {
  rusage U{};
  ::getrusage(RUSAGE_SELF, &U);
  return static_cast<std::uint64_t>(U.ru_maxrss) * 1024u;
}

// Limits the address space to what the process maps now plus Extra bytes.
inline void CapAddressSpace(std::uint64_t Extra) {
  std::uint64_t Pages = 0;
  std::ifstream("/proc/self/statm") >> Pages;
  const rlim_t Cap = static_cast<rlim_t>(Pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) + Extra);
  rlimit L{Cap, Cap};
  ::setrlimit(RLIMIT_AS, &L);
}

}  // namespace robust

// Helpers of the robustness tests: scratch folders, files written in pieces, peak memory.
#pragma once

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

// A fresh folder, removed with its contents at the end of the test.
class TScratch {
public:
  TScratch() {
    std::string T = (std::filesystem::temp_directory_path() / "qmrobustXXXXXX").string();
    if (!::mkdtemp(T.data())) throw std::runtime_error("mkdtemp failed");
    FPath = T;
  }
  ~TScratch() {
    std::error_code Ec;
    std::filesystem::remove_all(FPath, Ec);
  }
  TScratch(const TScratch&) = delete;
  TScratch& operator=(const TScratch&) = delete;
  std::string operator/(const std::string& Name) const { return (FPath / Name).string(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> N;
    for (const auto& E : std::filesystem::directory_iterator(FPath)) N.push_back(E.path().filename().string());
    std::sort(N.begin(), N.end());
    return N;
  }

private:
  std::filesystem::path FPath;
};

inline void WriteFile(const std::string& Path, const std::string& Text) {
  std::ofstream(Path, std::ios::binary) << Text;
}

inline std::string ReadFile(const std::string& Path) {
  std::ifstream F(Path, std::ios::binary);
  std::ostringstream S;
  S << F.rdbuf();
  return S.str();
}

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

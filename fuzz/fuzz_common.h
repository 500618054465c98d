// Shared bits of the harnesses: a private scratch folder and file writing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzzutil {

// One folder per fuzzing process, under /dev/shm when it exists so file output costs no disk.
inline const std::string& ScratchDir() {
  static const std::string Dir = [] {
    const char* Base = std::getenv("QM_FUZZ_TMP");
    std::string T = std::string(Base ? Base : "/dev/shm") + "/qmfuzzXXXXXX";
    if (!mkdtemp(T.data())) {
      T = "/tmp/qmfuzzXXXXXX";
      if (!mkdtemp(T.data())) std::abort();
    }
    return T;
  }();
  return Dir;
}

inline std::string WriteFile(const std::string& Name, std::string_view Data) {
  const std::string Path = ScratchDir() + "/" + Name;
  std::FILE* F = std::fopen(Path.c_str(), "wb");
  if (!F) std::abort();
  if (!Data.empty()) std::fwrite(Data.data(), 1, Data.size(), F);
  std::fclose(F);
  return Path;
}

}  // namespace fuzzutil

// Shared bits of the harnesses: a private scratch folder and file writing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzzutil {

// One folder per process, under /dev/shm when it exists so file output costs no disk; removed
// with its contents when the process ends normally.
inline const std::string& ScratchDir() {
  struct ScratchFolder {
    std::string Path;
    ScratchFolder() {
      const char* Base = std::getenv("QM_FUZZ_TMP");
      for (std::string B : {std::string(Base ? Base : "/dev/shm"), std::string("/tmp")}) {
        std::string T = B + "/qmfuzzXXXXXX";
        if (mkdtemp(T.data())) {
          Path = T;
          return;
        }
      }
      std::abort();
    }
    ~ScratchFolder() {
      std::error_code Ec;
      std::filesystem::remove_all(Path, Ec);
    }
  };
  static const ScratchFolder Dir;
  return Dir.Path;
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

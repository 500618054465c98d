// Replays the inputs kept from fuzzing (regressions/<harness>/) and the fuzzing seeds through the
// harnesses themselves, so every input that once found a fault keeps going through the whole
// path it took: read, sort, index, measures, ROC, vote; or index, read and paint.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "robustutil.h"

extern "C" int FuzzTagged(const std::uint8_t* Data, std::size_t Size);
extern "C" int FuzzWeka(const std::uint8_t* Data, std::size_t Size);
extern "C" int FuzzCsv(const std::uint8_t* Data, std::size_t Size);
extern "C" int FuzzCsvBlocks(const std::uint8_t* Data, std::size_t Size);
extern "C" int FuzzSdf(const std::uint8_t* Data, std::size_t Size);
extern "C" int FuzzMolfile(const std::uint8_t* Data, std::size_t Size);

namespace {

namespace fs = std::filesystem;

struct Harness {
  const char* Name;
  int (*Run)(const std::uint8_t*, std::size_t);
};

const Harness kHarnesses[] = {{"fuzz_tagged", FuzzTagged}, {"fuzz_weka", FuzzWeka},
                              {"fuzz_csv", FuzzCsv},       {"fuzz_csvblocks", FuzzCsvBlocks},
                              {"fuzz_sdf", FuzzSdf},       {"fuzz_molfile", FuzzMolfile}};

std::vector<fs::path> Inputs(const std::string& Harness) {
  std::vector<fs::path> P;
  for (const fs::path& Dir :
       {fs::path(QM_ROBUST_DIR) / "regressions" / Harness, fs::path(QM_FUZZ_DIR) / "seeds" / Harness}) {
    if (!fs::is_directory(Dir)) continue;
    for (const auto& E : fs::directory_iterator(Dir))
      if (E.is_regular_file()) P.push_back(E.path());
  }
  std::sort(P.begin(), P.end());
  return P;
}

void PrintTo(const Harness& H, std::ostream* Os) { *Os << H.Name; }

class FuzzReplay : public testing::TestWithParam<Harness> {};

TEST_P(FuzzReplay, EveryKeptInputRunsClean) {
  const auto Files = Inputs(GetParam().Name);
  ASSERT_FALSE(Files.empty()) << "no inputs for " << GetParam().Name;
  for (const auto& F : Files) {
    SCOPED_TRACE(F.string());
    const std::string Data = ReadFile(F.string());
    EXPECT_EQ(GetParam().Run(reinterpret_cast<const std::uint8_t*>(Data.data()), Data.size()), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Harnesses, FuzzReplay, testing::ValuesIn(kHarnesses),
                         [](const testing::TestParamInfo<Harness>& I) { return std::string(I.param.Name); });

}  // namespace

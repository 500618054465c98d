// SD file: index the records, read every one with the record reader and paint it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_common.h"
#include "fuzz_mol_draw.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string Path =
      fuzzutil::WriteFile("set.sdf", std::string_view(reinterpret_cast<const char*>(Data), Size));
  molview::TMol2DCore Core([](const std::string&) {});
  Core.LoadSDFile(Path);
  const std::int32_t N = std::min<std::int32_t>(Core.TotalMols(), 500);
  for (std::int32_t K = 0; K <= N + 1; ++K) {
    Core.ShowMol(K);
    fuzzutil::DrawAll(Core);
  }
  return 0;
}

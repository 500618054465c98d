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
  molview::StructureFile File([](molview::MessageKind, const std::string&) {});
  File.loadSdFile(Path);
  const std::int32_t N = std::min<std::int32_t>(File.recordCount(), 500);
  for (std::int32_t K = 0; K <= N + 1; ++K) {
    File.showRecord(K);
    fuzzutil::DrawAll(File);
  }
  return 0;
}

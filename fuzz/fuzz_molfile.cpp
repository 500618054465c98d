// Single molfile: read it with the molfile reader and paint it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_mol_draw.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  // The list path: lines as an owner would hand them over, split at LF only.
  std::vector<std::string> Lines;
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  std::size_t Pos = 0;
  while (Pos < Text.size()) {
    std::size_t Lf = Text.find('\n', Pos);
    if (Lf == std::string_view::npos) Lf = Text.size();
    Lines.emplace_back(Text.substr(Pos, Lf - Pos));
    Pos = Lf + 1;
  }
  molview::StructureFile File([](molview::MessageKind, const std::string&) {});
  try {
    File.loadMolfileLines(Lines);
  } catch (const molview::ConvertError&) {
    if (File.hasStructure()) __builtin_trap();
    return 0;
  }
  fuzzutil::DrawAll(File);
  return 0;
}

// Weka prediction listing: read, then everything the window does with a table.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  TClsTbl T;
  try {
    T.ReadOutBuf(fuzzutil::ScratchDir() + "/listing.out", Text);
  } catch (const EQuillmarkError&) {
    if (T.Count() != 0) __builtin_trap();
    return 0;
  }
  fuzzutil::ExerciseTable(T);
  return 0;
}

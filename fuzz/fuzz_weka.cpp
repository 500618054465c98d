// Weka prediction listing: read, then everything the window does with a table.
#include "fuzz_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  return fuzzutil::RunTable(Data, Size, &TClsTbl::ReadOutBuf, "listing.out");
}

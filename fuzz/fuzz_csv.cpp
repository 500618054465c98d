// CSV/TSV prediction table: read with detected columns, then everything the window does with a table.
#include "fuzz_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzzutil::runTable(data, size, results::TableFormat::Csv, "table.csv");
}

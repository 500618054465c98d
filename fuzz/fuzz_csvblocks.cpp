// The CSV/TSV reader two ways: the text in memory, and the same bytes as a file read in small
// blocks (the first input byte picks their size). The tables, or the first errors, must agree.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "csv_table_reader.h"
#include "fuzz_common.h"

namespace {

template <class Read>
std::string Outcome(Read&& read) {
  std::string S;
  try {
    const results::PredictionTable T = read();
    auto Add = [&S](const auto& Texts) {
      for (const std::string& X : Texts) S += X + '\x1f';
      S += '\x1e';
    };
    Add(T.classLabels);
    Add(T.modelNames);
    Add(T.ids);
    Add(T.smiles);
    S += std::to_string(T.classCount) + ' ' + std::to_string(T.rowsLeftOut) + ' ' +
         std::to_string(T.firstLeftOutLine) + '\n';
    for (const results::Compound& C : T.compounds) {
      S += std::to_string(C.id) + ' ' + std::to_string(C.experimental);
      for (std::size_t M = 0; M < C.predicted.size(); ++M)
        S += ' ' + std::to_string(C.predicted[M]) + ':' +
             std::to_string(std::bit_cast<std::uint64_t>(C.confidence[M]));
      S += '\n';
    }
  } catch (const std::exception& E) {
    S = std::string("error: ") + E.what();
  }
  return S;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t Block = 1 + data[0] % 32;
  const std::string_view Text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string Path = fuzzutil::WriteFile("table.csv", Text);
  const std::string InMemory = Outcome([&] { return results::readCsvText(Path, Text); });
  const std::string InBlocks = Outcome([&] { return results::readCsvFile(Path, {}, Block); });
  if (InMemory != InBlocks) std::abort();
  return 0;
}

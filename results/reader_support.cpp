#include "reader_support.h"

#include <filesystem>

#include "errors.h"
#include "number_text.h"
#include "table_readers.h"

namespace results {

std::string defaultStructureFile(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  std::string sdf = (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                        ? path.substr(0, dot) + ".sdf"
                        : path + ".sdf";
  std::error_code ec;
  return std::filesystem::is_regular_file(sdf, ec) ? sdf : std::string();
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::int32_t intInRange(std::string_view text, int low, int high, const char* what, long long lineNumber) {
  const std::int32_t n = parseInt(text);
  if (n < low || n > high)
    throw TableFormatError(lineNumber, std::string(what) + " " + quoted(text) + " is not in " +
                                           std::to_string(low) + ".." + std::to_string(high));
  return n;
}

std::optional<TableFormat> tableFormatOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
  const std::string ext = path.substr(dot);
  if (ext == ".txt" || ext == ".TXT") return TableFormat::Tagged;
  if (ext == ".out" || ext == ".OUT") return TableFormat::WekaListing;
  return std::nullopt;
}

PredictionTable readTable(const std::string& path, TableFormat format) {
  return format == TableFormat::Tagged ? readTaggedTable(path) : readWekaListing(path);
}

PredictionTable readTableText(const std::string& path, std::string_view text, TableFormat format) {
  return format == TableFormat::Tagged ? readTaggedText(path, text) : readWekaText(path, text);
}

}  // namespace results

/*
 * Reads record ids out of an SD file's lines without copying them. Every returned view points into
 * the StructureFile's lines, so it is usable only while that file lives. Records are addressed
 * 1-based through recordLines, which gives the range of line indices from first up to, not
 * including, end. Every per-record result keeps record r at index r - 1.
 */
#include "record_ids.h"

#include "field_parse.h"

namespace molview {

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only ASCII letters are folded; all other bytes must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The name of a data item's header line (">  <NAME>", "> 12 <NAME> (extra)"); empty for another line.
std::string_view itemNameOf(std::string_view line) {
  // A header line must start with '>' in its first column.
  if (line.empty() || line[0] != '>') return {};
  const auto open = line.find('<');
  if (open == std::string_view::npos) return {};
  const auto close = line.find('>', open + 1);
  if (close == std::string_view::npos) return {};
  // The name runs from the first '<' to the next '>': "> 12 <NAME> (extra)" yields NAME, and "<>"
  // yields an empty name.
  return line.substr(open + 1, close - open - 1);
}

}  // namespace

std::vector<std::string_view> recordTitles(const StructureFile& file) {
  const TextLines& lines = file.lines();
  std::vector<std::string_view> titles(static_cast<std::size_t>(file.recordCount()));
  for (std::int32_t r = 1; r <= file.recordCount(); ++r) {
    const auto [first, end] = file.recordLines(r);
    // A record with no lines keeps an empty title.
    if (first < end) titles[static_cast<std::size_t>(r - 1)] = trim(lines[first]);
  }
  return titles;
}

std::vector<std::string_view> recordItems(const StructureFile& file, std::string_view itemName) {
  const TextLines& lines = file.lines();
  std::vector<std::string_view> values(static_cast<std::size_t>(file.recordCount()));
  // This guard is needed because itemNameOf returns an empty name for every non-header line, which
  // an empty itemName would otherwise match.
  if (itemName.empty()) return values;
  for (std::int32_t r = 1; r <= file.recordCount(); ++r) {
    const auto [first, end] = file.recordLines(r);
    // The loop stops one line early so a header always has a value line after it; a header on a
    // record's last line is ignored.
    for (std::int32_t i = first; i + 1 < end; ++i) {
      if (sameIgnoringCase(itemNameOf(lines[i]), itemName)) {
        values[static_cast<std::size_t>(r - 1)] = trim(lines[i + 1]);
        // Only the first matching item in a record counts.
        break;
      }
    }
  }
  return values;
}

std::vector<std::string_view> recordItemNames(const StructureFile& file, std::int32_t record) {
  std::vector<std::string_view> names;
  const auto [first, end] = file.recordLines(record);
  for (std::int32_t i = first; i < end; ++i)
    if (const std::string_view n = itemNameOf(file.lines()[i]); !n.empty()) names.push_back(n);
  return names;
}

}  // namespace molview

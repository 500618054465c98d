#include "record_ids.h"

#include <unordered_map>

#include "field_parse.h"

namespace molview {

namespace {

using IdMap = std::unordered_map<std::string_view, std::int32_t>;

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The name of a data item's header line (">  <NAME>", "> 12 <NAME> (extra)"); empty for another line.
std::string_view itemNameOf(std::string_view line) {
  if (line.empty() || line[0] != '>') return {};
  const auto open = line.find('<');
  if (open == std::string_view::npos) return {};
  const auto close = line.find('>', open + 1);
  if (close == std::string_view::npos) return {};
  return line.substr(open + 1, close - open - 1);
}

// Every id found in the map, each record looked up once; nullopt when one is missing.
std::optional<std::vector<std::int32_t>> lookUp(const IdMap& map, const std::vector<std::string>& ids) {
  std::vector<std::int32_t> records;
  records.reserve(ids.size());
  for (const std::string& id : ids) {
    const auto it = map.find(trim(id));
    if (it == map.end()) return std::nullopt;
    records.push_back(it->second);
  }
  return records;
}

}  // namespace

std::optional<std::vector<std::int32_t>> recordsByIds(const StructureFile& file,
                                                      const std::vector<std::string>& ids,
                                                      std::string_view itemName) {
  const TextLines& lines = file.lines();
  const std::int32_t count = file.recordCount();
  if (ids.empty() || count == 0) return std::nullopt;
  IdMap titles;
  titles.reserve(static_cast<std::size_t>(count));
  for (std::int32_t r = 1; r <= count; ++r) {
    const auto [first, end] = file.recordLines(r);
    if (first < end) titles.emplace(trim(lines[first]), r);
  }
  if (auto byTitle = lookUp(titles, ids)) return byTitle;
  if (itemName.empty()) return std::nullopt;
  IdMap items;
  items.reserve(static_cast<std::size_t>(count));
  for (std::int32_t r = 1; r <= count; ++r) {
    const auto [first, end] = file.recordLines(r);
    for (std::int32_t i = first; i + 1 < end; ++i) {
      if (sameIgnoringCase(itemNameOf(lines[i]), itemName)) {
        items.emplace(trim(lines[i + 1]), r);
        break;
      }
    }
  }
  return lookUp(items, ids);
}

}  // namespace molview

/*
 * Copies every compound's id text into one pool string and keeps one entry of offset, length and
 * compound index per compound, sorted once by text and then by index. Exact lookups and prefix
 * queries are then binary searches over that order. The string_views returned point into pool_, so
 * they stay valid only while this index lives unchanged.
 */
#include "id_index.h"

#include <algorithm>
#include <charconv>

namespace results {

IdIndex::IdIndex(const PredictionTable& table) {
  const std::size_t n = table.compounds.size();
  entries_.reserve(n);
  const bool haveTexts = !table.ids.empty();
  for (std::size_t k = 0; k < n; ++k) {
    Entry e;
    e.offset = static_cast<std::uint32_t>(pool_.size());
    e.compound = static_cast<std::int32_t>(k);
    // A table whose ids list is shorter than its compounds gives the remaining compounds their
    // decimal id.
    if (haveTexts && k < table.ids.size()) {
      pool_ += table.ids[k];
    } else {
      char digits[16];
      const auto end = std::to_chars(digits, digits + sizeof digits, table.compounds[k].id).ptr;
      pool_.append(digits, end);
    }
    e.length = static_cast<std::uint32_t>(pool_.size() - e.offset);
    entries_.push_back(e);
  }
  std::sort(entries_.begin(), entries_.end(), [this](const Entry& a, const Entry& b) {
    const int order = text(a).compare(text(b));
    // Ties on text fall back to the compound index, so duplicate ids sit together in file order,
    // which find returns as is.
    return order != 0 ? order < 0 : a.compound < b.compound;
  });
}

std::pair<std::size_t, std::size_t> IdIndex::prefixRange(std::string_view prefix) const {
  // Example: with texts "a", "ab", "abc", "ac" and prefix "ab", first lands on "ab" and last on
  // "ac", the range [1, 3).
  const auto first = std::lower_bound(entries_.begin(), entries_.end(), prefix,
                                      [this](const Entry& e, std::string_view p) { return text(e) < p; });
  // Past every text that begins with the prefix: compare only the text's first prefix.size() bytes.
  const auto last = std::upper_bound(
      first, entries_.end(), prefix,
      [this](std::string_view p, const Entry& e) { return p < text(e).substr(0, p.size()); });
  return {static_cast<std::size_t>(first - entries_.begin()),
          static_cast<std::size_t>(last - entries_.begin())};
}

std::vector<std::int32_t> IdIndex::find(std::string_view wanted) const {
  std::vector<std::int32_t> found;
  auto it = std::lower_bound(entries_.begin(), entries_.end(), wanted,
                             [this](const Entry& e, std::string_view p) { return text(e) < p; });
  for (; it != entries_.end() && text(*it) == wanted; ++it) found.push_back(it->compound);
  return found;
}

std::vector<std::string_view> IdIndex::withPrefix(std::string_view prefix, std::size_t limit) const {
  std::vector<std::string_view> texts;
  const auto [first, last] = prefixRange(prefix);
  for (std::size_t i = first; i < last && texts.size() < limit; ++i) {
    const std::string_view t = text(entries_[i]);
    // Equal texts are adjacent, so comparing with the last kept one removes duplicates; limit
    // counts distinct texts.
    if (texts.empty() || texts.back() != t) texts.push_back(t);
  }
  return texts;
}

std::size_t IdIndex::countWithPrefix(std::string_view prefix) const {
  const auto [first, last] = prefixRange(prefix);
  // Counts compounds, so an id held by two compounds counts twice.
  return last - first;
}

}  // namespace results

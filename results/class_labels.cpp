/*
 * Turns class numbers and compound ids into the text a user sees, and back: a class by its label
 * or number, the confusion matrix with labelled rows and columns, and the first id shared by
 * several compounds. Every function reads the table's labels or ids when present and otherwise
 * falls back to numbers, so an unlabelled table keeps the plain forms.
 */
#include "class_labels.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string_view>

#include "number_text.h"

namespace results {

std::string classLabel(const std::vector<std::string>& labels, int cls) {
  if (labels.empty()) return std::to_string(cls);
  // Any number outside the labels, such as classCount for "no prediction", shows as "?" rather
  // than indexing past the end.
  if (cls >= 0 && static_cast<std::size_t>(cls) < labels.size()) return labels[static_cast<std::size_t>(cls)];
  return "?";
}

// An exact label match wins over a numeric reading, so a label "3" that names class 0 finds class
// 0, not class 3.
std::optional<int> findClass(const PredictionTable& table, std::string_view text) {
  for (std::size_t k = 0; k < table.classLabels.size(); ++k)
    if (table.classLabels[k] == text) return static_cast<int>(k);
  std::int32_t n = 0;
  // A plain number only: "+1" or "-0" is no class number a user types.
  if (text.empty() || text[0] < '0' || text[0] > '9' || !tryParseInt(text, n)) return std::nullopt;
  // The leading-digit check has already ruled out negatives, so only the upper bound is left.
  if (n >= table.classCount) return std::nullopt;
  return n;
}

std::vector<std::string> matrixReportLines(const ConfusionMatrix& matrix,
                                           const std::vector<std::string>& labels) {
  if (labels.empty()) return matrix.reportLines();
  const int n = matrix.classCount();
  // The width is at least 7 and one more than the longest label, so padded always adds at least
  // one blank and columns never touch.
  std::size_t width = 7;
  for (const std::string& l : labels) width = std::max(width, l.size() + 1);
  auto padded = [width](const std::string& s) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
  };
  std::vector<std::string> lines;
  // Four heading lines come before one line per class.
  lines.reserve(static_cast<std::size_t>(n) + 4);
  lines.emplace_back("------");
  lines.emplace_back("      CONFUSION MATRIX");
  std::string head = std::string(width, ' ') + "|";
  std::string rule = std::string(width, '-') + "+";
  for (int j = 0; j < n; ++j) {
    head += padded(classLabel(labels, j));
    rule += std::string(width, '-');
  }
  lines.push_back(head);
  lines.push_back(rule);
  // Rows are the predicted classes, as in the plain report.
  for (int i = 0; i < n; ++i) {
    std::string row = padded(classLabel(labels, i)) + "|";
    // The indices are swapped, so the matrix's first index runs along the columns.
    for (int j = 0; j < n; ++j) row += padded(std::to_string(matrix.counts()[j][i]));
    lines.push_back(row);
  }
  return lines;
}

std::string idText(const PredictionTable& table, std::size_t index) {
  if (index < table.ids.size()) return table.ids[index];
  return std::to_string(table.compounds[index].id);
}

RepeatedId firstRepeatedId(const PredictionTable& table) {
  const std::size_t n = table.compounds.size();
  const bool texts = !table.ids.empty();
  // Id texts that are fewer than the compounds cannot be compared index for index, so no repeat is
  // reported.
  if (n < 2 || (texts && table.ids.size() < n)) return {};
  const auto same = [&](std::size_t a, std::size_t b) {
    return texts ? table.ids[a] == table.ids[b] : table.compounds[a].id == table.compounds[b].id;
  };
  const auto hash = [&](std::size_t k) {
    return texts ? std::hash<std::string_view>{}(table.ids[k])
                 : std::hash<std::int32_t>{}(table.compounds[k].id) * 0x9E3779B97F4A7C15ull;
  };
  // An open-addressed set of compound indices, each beside its hash so that ids are compared only
  // when the hashes agree: a million ids are checked in a few tens of milliseconds, with no
  // allocation per id.
  struct Slot {
    std::uint32_t index = 0;  // compound + 1; 0 empty
    std::uint32_t hash = 0;
  };
  // The table has at least twice as many slots as ids, so probing always reaches an empty slot;
  // for example, n = 3 gives bit_ceil(6) = 8 slots and mask 7.
  const std::size_t mask = std::bit_ceil(2 * n) - 1;
  std::vector<Slot> slots(mask + 1);
  std::size_t repeated = n;
  for (std::size_t k = 0; k < n && repeated == n; ++k) {
    const std::size_t full = hash(k);
    // The upper hash bits are kept as the tag because the lower bits already chose the slot.
    const auto tag = static_cast<std::uint32_t>(full >> 32);
    for (std::size_t h = full & mask;; h = (h + 1) & mask) {
      if (slots[h].index == 0) {
        slots[h] = {static_cast<std::uint32_t>(k + 1), tag};
        break;
      }
      if (slots[h].hash == tag && same(slots[h].index - 1, k)) {
        repeated = k;
        break;
      }
    }
  }
  // The count is a second full pass, which covers every compound sharing the id, including earlier
  // ones.
  if (repeated == n) return {};
  std::size_t count = 0;
  for (std::size_t k = 0; k < n; ++k) count += same(k, repeated);
  return {idText(table, repeated), count};
}

}  // namespace results

#include "class_labels.h"

#include <algorithm>
#include <unordered_map>

#include "number_text.h"

namespace results {

std::string classLabel(const std::vector<std::string>& labels, int cls) {
  if (labels.empty()) return std::to_string(cls);
  if (cls >= 0 && static_cast<std::size_t>(cls) < labels.size()) return labels[static_cast<std::size_t>(cls)];
  return "?";
}

std::optional<int> findClass(const PredictionTable& table, std::string_view text) {
  for (std::size_t k = 0; k < table.classLabels.size(); ++k)
    if (table.classLabels[k] == text) return static_cast<int>(k);
  std::int32_t n = 0;
  // A plain number only: "+1" or "-0" is no class number a user types.
  if (text.empty() || text[0] < '0' || text[0] > '9' || !tryParseInt(text, n)) return std::nullopt;
  if (n >= table.classCount) return std::nullopt;
  return n;
}

std::vector<std::string> matrixReportLines(const ConfusionMatrix& matrix,
                                           const std::vector<std::string>& labels) {
  if (labels.empty()) return matrix.reportLines();
  const int n = matrix.classCount();
  std::size_t width = 7;
  for (const std::string& l : labels) width = std::max(width, l.size() + 1);
  auto padded = [width](const std::string& s) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
  };
  std::vector<std::string> lines;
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
  std::unordered_map<std::string, std::size_t> seen;
  seen.reserve(table.compounds.size());
  std::string first;
  for (std::size_t k = 0; k < table.compounds.size(); ++k) {
    std::string id = idText(table, k);
    if (++seen[id] == 2 && first.empty()) first = std::move(id);
  }
  if (first.empty()) return {};
  const std::size_t count = seen[first];
  return {std::move(first), count};
}

}  // namespace results

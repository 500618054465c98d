// How classes are named to the user: by the table's labels when it has them, by number
// otherwise, so that a table without labels reads exactly as before.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "measures.h"
#include "prediction_table.h"

namespace results {

// Class cls's label, or its number; classCount ("no prediction") shows as "?" when the table
// has labels.
std::string classLabel(const std::vector<std::string>& labels, int cls);
inline std::string classLabel(const PredictionTable& table, int cls) {
  return classLabel(table.classLabels, cls);
}

// The class a user names: a label (exactly), or else a class number 0..classCount-1.
std::optional<int> findClass(const PredictionTable& table, std::string_view text);

// The matrix report with labels: row labels, column labels and counts right-aligned in
// W = max(7, 1 + longest label) characters; without labels the plain report.
std::vector<std::string> matrixReportLines(const ConfusionMatrix& matrix,
                                           const std::vector<std::string>& labels);

// The id text of compound index (into table.compounds): the table's id text, or the id number.
std::string idText(const PredictionTable& table, std::size_t index);

// The first id text that names more than one compound, and how many it names; count 0 when every
// id is unique.
struct RepeatedId {
  std::string id;
  std::size_t count = 0;
};
RepeatedId firstRepeatedId(const PredictionTable& table);

}  // namespace results

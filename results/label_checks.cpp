/*
 * Both checks walk the compounds in file order and count only predictions whose class is below
 * classCount.
 */
#include "label_checks.h"

#include <algorithm>

namespace results {

bool hasConfidences(const PredictionTable& table) {
  for (const Compound& c : table.compounds)
    for (std::size_t m = 0; m < c.predicted.size(); ++m)
      if (c.predicted[m] < table.classCount && c.confidence[m] != 1.0) return true;
  return false;
}

std::vector<SuspectLabel> suspectLabels(const PredictionTable& table, double minConfidence) {
  std::vector<SuspectLabel> out;
  for (std::size_t k = 0; k < table.compounds.size(); ++k) {
    const Compound& c = table.compounds[k];
    if (c.predicted.size() == 0) continue;
    const int p = c.predicted[0];
    // A compound is never reported when its first model predicts outside the classes or gets its
    // class right.
    if (p >= table.classCount || p == c.experimental) continue;
    double least = c.confidence[0];
    bool all = true;
    // The loop stops at the first model that disagrees or falls below minConfidence.
    for (std::size_t m = 0; m < c.predicted.size() && all; ++m) {
      all = c.predicted[m] == p && c.confidence[m] >= minConfidence;
      least = std::min(least, c.confidence[m]);
    }
    if (all) out.push_back({k, p, least});
  }
  return out;
}

}  // namespace results

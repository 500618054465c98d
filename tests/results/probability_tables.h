// Prediction tables with probabilities built in memory, for the tests of what the
// probabilities decide (thresholds, calibration, the soft vote).
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "prediction_table.h"

// One compound: its experimental class, per model its prediction (classCount = none) and its
// probabilities (classCount values each; an empty list = the model gives none for any compound).
struct ProbabilityRow {
  int experimental = 0;
  std::vector<int> predicted;
  std::vector<std::vector<double>> probabilities;
};

inline const double kMissing = std::nan("");

inline results::PredictionTable ProbabilityTable(int classCount, const std::vector<ProbabilityRow>& rows,
                                                 std::vector<std::string> labels = {}) {
  results::PredictionTable t;
  t.classCount = classCount;
  t.classLabels = std::move(labels);
  t.modelCount = static_cast<int>(rows.front().predicted.size());
  t.probabilities.resize(static_cast<std::size_t>(t.modelCount));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ProbabilityRow& r = rows[i];
    results::Compound c;
    c.id = static_cast<std::int32_t>(i + 1);
    c.experimental = r.experimental;
    for (std::size_t m = 0; m < r.predicted.size(); ++m) {
      c.predicted.push_back(r.predicted[m]);
      c.confidence.push_back(1.0);
      if (m < r.probabilities.size() && !r.probabilities[m].empty())
        t.probabilities[m].insert(t.probabilities[m].end(), r.probabilities[m].begin(), r.probabilities[m].end());
    }
    t.compounds.push_back(std::move(c));
  }
  return t;
}

// A binary table of one model from (experimental class, P(class 1)) pairs, P(class 0) = 1 - P;
// the prediction is the class of the larger probability.
inline results::PredictionTable BinaryTable(const std::vector<std::pair<int, double>>& rows) {
  std::vector<ProbabilityRow> r;
  for (const auto& [y, p] : rows)
    r.push_back({y, {std::isnan(p) ? 2 : p >= 0.5 ? 1 : 0}, {{1 - p, p}}});
  results::PredictionTable t = ProbabilityTable(2, r);
  t.positiveClass = 1;
  return t;
}

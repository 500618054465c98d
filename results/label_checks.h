// Label-check candidates: compounds every model predicts, confidently and alike, as another
// class than the experimental one.
#pragma once

#include <cstddef>
#include <vector>

#include "prediction_table.h"

namespace results {

struct SuspectLabel {
  std::size_t index = 0;  // into table.compounds
  int predicted = 0;      // the class all models give
  double minConfidence = 0;
};

// Whether the table holds confidences: some prediction's confidence differs from the 1.0 a
// reader fills in when the input gives none.
bool hasConfidences(const PredictionTable& table);

// In table order: the compounds every model predicts as one class other than the experimental
// one, each with confidence >= minConfidence.
std::vector<SuspectLabel> suspectLabels(const PredictionTable& table, double minConfidence);

}  // namespace results

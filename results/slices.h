// A model's accuracy per slice of the compounds: a slice is a key per compound (a scaffold, a
// property bin, the training domain) computed elsewhere; here only the counting, the Wilson
// intervals and the order in which the worst slices come first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "prediction_table.h"

namespace results {

// The slice the small ones are pooled into, printed last.
inline constexpr const char* kOtherSlice = "(other)";

struct SliceRow {
  std::string name;
  std::int64_t n = 0;        // compounds of the slice the model predicts
  std::int64_t correct = 0;  // of those, predicted as their experimental class
  double accuracy = 0;
  double low = 0, high = 0;  // Wilson interval of the accuracy
  // Mean recall over the experimental classes present in the slice (scikit-learn's
  // balanced_accuracy_score on the slice).
  double balancedAccuracy = 0;
  // The compounds counted (indices into the table's compounds, in table order): what a click on
  // the slice selects.
  std::vector<std::int32_t> compounds;
};

// The slices of model (0-based) over the compounds it predicts, keys[k] naming compound k's
// slice (empty: in none). Slices with fewer than minSize compounds are pooled into kOtherSlice.
// Sorted by the interval's upper bound (worst first), then n descending, then name; the pooled
// slice last. IndexError for a model outside the table; std::invalid_argument when keys does not
// hold one key per compound.
std::vector<SliceRow> sliceRows(const PredictionTable& table, int model, const std::vector<std::string>& keys,
                                std::int64_t minSize);

// "model\tslice\tn\tcorrect\taccuracy\tlow\thigh\tbalanced_accuracy"
std::string sliceHeader();
// One row: the model 1-based, the slice's name by tsvTextField, numbers in the reports' general
// 15-digit format.
std::string sliceLine(int model, const SliceRow& row);

// The bin of width width holding value, as "[lo,hi)" with lo <= value < hi ("[200,300)").
std::string binName(double value, double width);

}  // namespace results

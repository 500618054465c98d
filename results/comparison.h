// The paired comparison of two models on the compounds both give a prediction for: the
// agreement counts, McNemar's exact test and the accuracy differences with bootstrap intervals.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bootstrap.h"
#include "prediction_table.h"

namespace results {

// The four cells of the agreement grid ("right": the prediction is the experimental class).
enum class Agreement { BothRight = 0, OnlyFirstRight = 1, OnlySecondRight = 2, BothWrong = 3 };

struct ModelComparison {
  int first = 0;              // model A, 0-based
  int second = 0;             // model B, 0-based
  std::int64_t compared = 0;  // compounds with a prediction of both models
  std::int64_t leftOut = 0;   // the others: without a prediction of one model or both
  // Indices into table.compounds of each agreement cell, file order; indexed by Agreement.
  std::array<std::vector<std::int32_t>, 4> cells;
  double mcnemarP = 1;
  double accuracyDifference = 0;  // A - B over the compared compounds
  Interval accuracyInterval;
  double balancedAccuracyDifference = 0;  // A - B over the compared compounds
  Interval balancedAccuracyInterval;

  std::int64_t count(Agreement a) const {
    return static_cast<std::int64_t>(cells[static_cast<std::size_t>(a)].size());
  }
};

// Exact two-sided McNemar p-value of the discordant counts:
// min(1, 2 * sum over i = 0 .. min(n10, n01) of C(n10 + n01, i) / 2^(n10 + n01)); 1 when both are 0.
double mcnemarExactP(std::int64_t n10, std::int64_t n01);

// Models A and B (0-based) of the table; the intervals come from a paired percentile bootstrap
// (the same resampled compounds for both). IndexError for a model outside the table or a table
// without compounds.
ModelComparison compareModels(const PredictionTable& table, int first, int second,
                              const BootstrapSettings& settings = {});

// The comparison as the batch tool prints it, models 1-based.
std::vector<std::string> comparisonLines(const ModelComparison& comparison);

}  // namespace results

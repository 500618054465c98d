// The compounds of one model ranked for one class against the rest: the counts that the ROC
// curve, the precision-recall curve and their areas are all taken from, so they never disagree.
#pragma once

#include <cstdint>
#include <vector>

#include "prediction_table.h"

namespace results {

struct RankedScore {
  double score = 0;       // the confidence where the model predicts the class, its negation otherwise
  bool positive = false;  // the compound's experimental class is the class
};

// Compounds with a prediction of the model, highest score first; those without one take no
// part. IndexError when cls or model is not the table's, or the table has no compounds.
std::vector<RankedScore> rankedScores(const PredictionTable& table, int model, int cls);

// The same compounds as runs of one score, highest first: each distinct score with how many of
// the class and of the rest have it, the score as rankedScores() gives the run's first (-0.0
// or 0.0). All the ROC curve needs, and cheaper to get than the ranking, since no compound's
// place in it is kept.
struct ScoreStep {
  double score = 0;
  std::int32_t positives = 0, negatives = 0;
};
std::vector<ScoreStep> scoreSteps(const PredictionTable& table, int model, int cls);

}  // namespace results

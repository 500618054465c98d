// The compounds of one model ranked for one class against the rest: the counts that the ROC
// curve, the precision-recall curve and their areas are all taken from, so they never disagree.
#pragma once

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

}  // namespace results

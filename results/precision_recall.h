// The precision-recall curve of one class against the rest, and its average precision.
#pragma once

#include <vector>

#include "prediction_table.h"
#include "ranked_scores.h"

namespace results {

// The compounds scoring at least the threshold count as predicted positive.
struct PrPoint {
  double recall = 0;
  double precision = 0;
  double threshold = 0;
};

struct PrCurve {
  int cls = 0;
  std::vector<PrPoint> points;  // one per distinct score, highest threshold (lowest recall) first
  double averagePrecision = 0;
};

// Average precision as scikit-learn's average_precision_score computes it: the sum over the
// distinct thresholds, highest first, of (R_k - R_(k-1)) * P_k with R_0 = 0, so a tie enters
// the sum as one step. 0 without compounds or without a compound of the class.
double averagePrecision(const std::vector<RankedScore>& ranked);
// The same from the curve's points, for a caller that has them already.
double averagePrecision(const std::vector<PrPoint>& points);

// Over the ranked scores of rankedScores(); IndexError as there.
PrCurve precisionRecallCurve(const PredictionTable& table, int model, int cls);
// The points of an already ranked list (highest score first).
std::vector<PrPoint> precisionRecallPoints(const std::vector<RankedScore>& ranked);

}  // namespace results

#include "precision_recall.h"

namespace results {

std::vector<PrPoint> precisionRecallPoints(const std::vector<RankedScore>& ranked) {
  std::int64_t positives = 0;
  for (const RankedScore& r : ranked) positives += r.positive;
  std::vector<PrPoint> points;
  std::int64_t truePositives = 0;
  const std::size_t n = ranked.size();
  for (std::size_t i = 0; i < n; ++i) {
    truePositives += ranked[i].positive;
    // Compounds of one score pass the threshold together.
    if (i + 1 < n && ranked[i + 1].score == ranked[i].score) continue;
    const double predicted = static_cast<double>(i + 1);
    // With no compound of the class the recall is taken as 1 at every threshold, as
    // scikit-learn does; the precision is then 0 throughout.
    const double recall =
        positives > 0 ? static_cast<double>(truePositives) / static_cast<double>(positives) : 1.0;
    points.push_back({recall, static_cast<double>(truePositives) / predicted, ranked[i].score});
  }
  return points;
}

double averagePrecision(const std::vector<PrPoint>& points) {
  double sum = 0, previousRecall = 0;
  for (const PrPoint& p : points) {
    sum += (p.recall - previousRecall) * p.precision;
    previousRecall = p.recall;
  }
  return sum;
}

double averagePrecision(const std::vector<RankedScore>& ranked) {
  return averagePrecision(precisionRecallPoints(ranked));
}

PrCurve precisionRecallCurve(const PredictionTable& table, int model, int cls) {
  const std::vector<RankedScore> ranked = rankedScores(table, model, cls);
  PrCurve curve;
  curve.cls = cls;
  curve.points = precisionRecallPoints(ranked);
  curve.averagePrecision = averagePrecision(curve.points);
  return curve;
}

}  // namespace results

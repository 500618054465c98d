// ROC analysis of one class against the rest.
#include "roc_curve.h"

#include "large_pages.h"
#include "number_text.h"
#include "ranked_scores.h"

namespace results {

std::vector<std::string> rocCsvLines(const RocCurve& curve) {
  std::vector<std::string> lines;
  lines.reserve(curve.points.size() + 1);
  lines.emplace_back("\"1-Specificity\";\"Selectivity\";\"Threshold\"");
  for (const RocPoint& p : curve.points)
    lines.push_back(formatGeneral(p.falsePositiveRate) + ";" + formatGeneral(p.truePositiveRate) + ";" +
                    formatGeneral(p.threshold));
  return lines;
}

std::vector<std::string> rocTableLines(const RocCurve& curve) {
  std::vector<std::string> lines;
  lines.reserve(curve.points.size() + 1);
  lines.emplace_back("threshold,sensitivity,one_minus_specificity");
  for (const RocPoint& p : curve.points)
    lines.push_back(formatGeneral(p.threshold) + "," + formatGeneral(p.truePositiveRate) + "," +
                    formatGeneral(p.falsePositiveRate));
  return lines;
}

RocCurve rocCurve(const PredictionTable& table, int model, int cls) {
  return rocCurveOfRanked(rankedScores(table, model, cls), cls);
}

RocCurve rocCurveOfRanked(const std::vector<RankedScore>& ranked, int cls) {
  std::int32_t classSize = 0;
  for (const RankedScore& r : ranked) classSize += r.positive;

  RocCurve curve;
  curve.cls = cls;
  std::vector<RocPoint>& points = curve.points;
  const std::int32_t n = static_cast<std::int32_t>(ranked.size());
  std::int32_t truePositives = 0, falsePositives = 0;
  double sensitivity = 0, specificity = 0, area = 0;
  double threshold = n > 0 ? ranked[0].score : 0.0;
  // At most a point per compound and the two ends.
  reserveLarge(points, ranked.size() + 2);
  points.push_back({0, 0, threshold});
  // Trapezoids between the curve's points: a run of tied scores is one straight step, so a tie
  // between the class and the rest counts half.
  auto addPoint = [&](double falseRate, double trueRate, double at) {
    const RocPoint& last = points.back();
    area += (falseRate - last.falsePositiveRate) * (trueRate + last.truePositiveRate) / 2;
    points.push_back({falseRate, trueRate, at});
  };
  for (const RankedScore& r : ranked) {
    // A point only where the score strictly drops: compounds of one score enter together.
    if (r.score < threshold) {
      const std::int32_t falseNegatives = classSize - truePositives;
      const std::int32_t trueNegatives = n - truePositives - falsePositives - falseNegatives;
      if (trueNegatives + falsePositives > 0)
        specificity = static_cast<double>(trueNegatives) / (trueNegatives + falsePositives);
      if (classSize > 0) sensitivity = static_cast<double>(truePositives) / classSize;
      addPoint(1 - specificity, sensitivity, threshold);
      threshold = r.score;
    }
    if (r.positive)
      ++truePositives;
    else
      ++falsePositives;
  }
  addPoint(1, 1, threshold);
  // Without a compound of the class or of the rest the area is undefined: 0, as the memo shows it.
  if (classSize == 0 || classSize == n) area = 0;
  curve.area = area;
  // Few distinct scores leave most of the room unused: a curve is kept, the room need not be.
  if (points.size() < points.capacity() / 2) points.shrink_to_fit();
  return curve;
}

}  // namespace results

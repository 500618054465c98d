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

namespace {

RocCurve rocCurveOfSteps(const std::vector<ScoreStep>& steps, int cls) {
  std::int32_t classSize = 0, n = 0;
  for (const ScoreStep& s : steps) {
    classSize += s.positives;
    n += s.positives + s.negatives;
  }
  RocCurve curve;
  curve.cls = cls;
  std::vector<RocPoint>& points = curve.points;
  std::int32_t truePositives = 0, falsePositives = 0;
  double sensitivity = 0, specificity = 0, area = 0;
  reserveLarge(points, steps.size() + 1);
  points.push_back({0, 0, steps.empty() ? 0.0 : steps[0].score});
  // Trapezoids between the curve's points: a run of tied scores is one straight step, so a tie
  // between the class and the rest counts half.
  auto addPoint = [&](double falseRate, double trueRate, double at) {
    const RocPoint& last = points.back();
    area += (falseRate - last.falsePositiveRate) * (trueRate + last.truePositiveRate) / 2;
    points.push_back({falseRate, trueRate, at});
  };
  for (std::size_t k = 0; k < steps.size(); ++k) {
    // A point where the score drops, once the compounds of the score above have entered.
    if (k > 0) {
      const std::int32_t falseNegatives = classSize - truePositives;
      const std::int32_t trueNegatives = n - truePositives - falsePositives - falseNegatives;
      if (trueNegatives + falsePositives > 0)
        specificity = static_cast<double>(trueNegatives) / (trueNegatives + falsePositives);
      if (classSize > 0) sensitivity = static_cast<double>(truePositives) / classSize;
      addPoint(1 - specificity, sensitivity, steps[k - 1].score);
    }
    truePositives += steps[k].positives;
    falsePositives += steps[k].negatives;
  }
  addPoint(1, 1, steps.empty() ? 0.0 : steps.back().score);
  // Without a compound of the class or of the rest the area is undefined: 0, as the memo shows it.
  if (classSize == 0 || classSize == n) area = 0;
  curve.area = area;
  return curve;
}

}  // namespace

RocCurve rocCurve(const PredictionTable& table, int model, int cls) {
  return rocCurveOfSteps(scoreSteps(table, model, cls), cls);
}

RocCurve rocCurveOfRanked(const std::vector<RankedScore>& ranked, int cls) {
  std::vector<ScoreStep> steps;
  for (const RankedScore& r : ranked) {
    if (steps.empty() || r.score != steps.back().score) steps.push_back({r.score, 0, 0});
    ++(r.positive ? steps.back().positives : steps.back().negatives);
  }
  return rocCurveOfSteps(steps, cls);
}

}  // namespace results

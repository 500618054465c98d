/*
 * Turns one class's scores under one model into the plot data of a ROC curve and a
 * precision-recall curve. Both public functions rank the compounds, count that ranking's positives
 * and negatives, and pick the title names. rocData and prData then fill titles, axis labels and
 * one point per curve point. Besides its two axis values and threshold, each point carries
 * sensitivity, specificity and precision, worked out from the same counts so that both curves
 * describe a point alike.
 */
#include "curve_data.h"

#include "number_text.h"
#include "precision_recall.h"
#include "ranked_scores.h"
#include "roc_curve.h"

namespace tools {

namespace {

// Counts of the class (positives) and the rest (negatives) that the rates are shares of.
struct ClassCounts {
  double positives = 0;
  double negatives = 0;
};

ClassCounts classCounts(const std::vector<results::RankedScore>& ranked) {
  ClassCounts c;
  // The ternary picks which counter to raise; the counts are doubles so that the rates multiply
  // them without conversion.
  for (const results::RankedScore& r : ranked) (r.positive ? c.positives : c.negatives) += 1;
  return c;
}

// Precision from the rates; 1 where nothing is predicted positive yet, as scikit-learn starts.
double precisionOf(double tpr, double fpr, const ClassCounts& c) {
  // The rates turn back into counts: with 40 positives and 60 negatives, tpr 0.5 and fpr 0.1 give
  // tp 20 and fp 6, so precision is 20/26, about 0.77.
  const double tp = tpr * c.positives, fp = fpr * c.negatives;
  return tp + fp > 0 ? tp / (tp + fp) : 1.0;
}

// The class and the model as the titles write them.
CurveNames titleNames(int model, int cls, const std::optional<CurveNames>& names) {
  if (names) return *names;
  // The model is 0-based but titled 1-based, so model 1 shows as "model 2"; the class number is
  // shown as given.
  return {"class " + std::to_string(cls), "model " + std::to_string(model + 1)};
}

}  // namespace

namespace {

molview::CurvePlotData rocData(const std::vector<results::RankedScore>& ranked, const ClassCounts& counts,
                               int cls, const CurveNames& names) {
  const results::RocCurve roc = results::rocCurveOfRanked(ranked, cls);
  molview::CurvePlotData d;
  // The short title keeps the area but leaves out the model name.
  const std::string area = " (area " + results::formatGeneral(roc.area, 4) + ")";
  d.title = "ROC " + names.cls + ", " + names.model + area;
  d.shortTitle = "ROC " + names.cls + area;
  d.xLabel = "1 - specificity";
  d.yLabel = "Sensitivity";
  d.diagonal = true;
  d.points.reserve(roc.points.size());
  for (const results::RocPoint& p : roc.points)
    d.points.push_back({p.falsePositiveRate, p.truePositiveRate, p.threshold, p.truePositiveRate,
                        1 - p.falsePositiveRate,
                        precisionOf(p.truePositiveRate, p.falsePositiveRate, counts)});
  return d;
}

molview::CurvePlotData prData(const std::vector<results::RankedScore>& ranked, const ClassCounts& counts,
                              const CurveNames& names) {
  const std::vector<results::PrPoint> points = results::precisionRecallPoints(ranked);
  const double averagePrecision = results::averagePrecision(points);
  molview::CurvePlotData d;
  const std::string ap = " (AP " + results::formatGeneral(averagePrecision, 4) + ")";
  d.title = "Precision-recall " + names.cls + ", " + names.model + ap;
  d.shortTitle = "PR " + names.cls + ap;
  d.xLabel = "Recall";
  d.yLabel = "Precision";
  d.points.reserve(points.size());
  for (const results::PrPoint& p : points) {
    const double tp = p.recall * counts.positives;
    // From precision = tp/(tp+fp) follows fp = tp/precision - tp: recall 0.5 of 40 positives gives
    // tp 20, and precision 0.8 gives fp 25 - 20 = 5. At precision 0 this would divide by zero, so
    // every negative is counted as a false positive.
    const double fp = p.precision > 0 ? tp / p.precision - tp : counts.negatives;
    // With 60 negatives and fp 5, specificity is 1 - 5/60, about 0.917; with no negatives it is 1
    // rather than a division by zero.
    const double specificity = counts.negatives > 0 ? 1 - fp / counts.negatives : 1.0;
    d.points.push_back({p.recall, p.precision, p.threshold, p.recall, specificity, p.precision});
  }
  return d;
}

}  // namespace

molview::CurvePlotData curvePlotData(const results::PredictionTable& table, int model, int cls,
                                     CurveKind kind, const std::optional<CurveNames>& names) {
  const std::vector<results::RankedScore> ranked = results::rankedScores(table, model, cls);
  const ClassCounts counts = classCounts(ranked);
  const CurveNames shown = titleNames(model, cls, names);
  // Any kind other than Roc gets the precision-recall curve.
  return kind == CurveKind::Roc ? rocData(ranked, counts, cls, shown) : prData(ranked, counts, shown);
}

CurvePlots curvePlots(const results::PredictionTable& table, int model, int cls,
                      const std::optional<CurveNames>& names) {
  // Ranked once: a model switch redraws both curves of 100,000 compounds.
  const std::vector<results::RankedScore> ranked = results::rankedScores(table, model, cls);
  const ClassCounts counts = classCounts(ranked);
  const CurveNames shown = titleNames(model, cls, names);
  return {rocData(ranked, counts, cls, shown), prData(ranked, counts, shown)};
}

}  // namespace tools

// A ROC curve as plain data, how it is taken from a table, and the text of the ROC file.
#pragma once

#include <string>
#include <vector>

#include "prediction_table.h"
#include "ranked_scores.h"

namespace results {

// One point of a ROC curve; the CSV file lists them in this order.
struct RocPoint {
  double falsePositiveRate = 0;  // 1 - specificity
  double truePositiveRate = 0;   // sensitivity
  double threshold = 0;
};

// One class against the rest under one model. The area is the trapezoid area under the points,
// roc_auc_score(y == cls, score): the share of (class, rest) pairs in which the class compound
// scores higher, a tie counting half. 0 when the class or the rest has no compound.
struct RocCurve {
  int cls = 0;
  std::vector<RocPoint> points;
  double area = 0;
};

// Class cls against the rest under one model. Score: the confidence when the model predicts
// cls, its negation otherwise, so compounds predicted as cls rank first (surest first), then
// the least sure of the other classes. Compounds without a prediction take no part.
// IndexError when cls or model is not the table's, or the table has no compounds.
RocCurve rocCurve(const PredictionTable& table, int model, int cls);
// The same from scores already ranked by rankedScores(), for callers that need them too.
RocCurve rocCurveOfRanked(const std::vector<RankedScore>& ranked, int cls);

// The ROC file's text: a header line, then "fpr;tpr;threshold" per point.
std::vector<std::string> rocCsvLines(const RocCurve& curve);
// The ROC file of a CSV/TSV table, as pandas reads it: the header
// "threshold,sensitivity,one_minus_specificity", then one comma-separated line per point.
std::vector<std::string> rocTableLines(const RocCurve& curve);

// Which of the two the ROC file is: the tagged and Weka tables keep the semicolon file.
enum class RocFileFormat { Semicolons, Csv };

}  // namespace results

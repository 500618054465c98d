// A ROC curve as plain data, and the text of the ROC file.
#pragma once

#include <string>
#include <vector>

namespace results {

// One point of a ROC curve; the CSV file lists them in this order.
struct RocPoint {
  double falsePositiveRate = 0;  // 1 - specificity
  double truePositiveRate = 0;   // sensitivity
  double threshold = 0;
};

// One class against the rest under one model. The area is the share of (class, rest) pairs in
// which the class compound scores strictly higher: ties earn no credit.
struct RocCurve {
  int cls = 0;
  std::vector<RocPoint> points;
  double area = 0;
};

// The ROC file's text: a header line, then "fpr;tpr;threshold" per point.
std::vector<std::string> rocCsvLines(const RocCurve& curve);

}  // namespace results

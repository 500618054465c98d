// A confusion matrix and the quality measures taken from it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace results {

// counts[e][p]: compounds of experimental class e that the model predicts as p.
using ConfusionCounts = std::vector<std::vector<std::int32_t>>;

class ConfusionMatrix {
public:
  ConfusionMatrix() = default;
  // classCount rows of classCount zeros.
  explicit ConfusionMatrix(int classCount);
  // Square: classCount rows of classCount entries.
  explicit ConfusionMatrix(ConfusionCounts counts) : counts_(std::move(counts)) {}

  int classCount() const { return static_cast<int>(counts_.size()); }
  const ConfusionCounts& counts() const { return counts_; }

  // The matrix report: rows are the predicted classes, columns the experimental classes,
  // every number right-aligned in 7 characters.
  std::vector<std::string> reportLines() const;

  // Every measure is 0 when its denominator is 0 (or the class is outside 0..classCount-1).
  double recall(int cls) const;     // counts[cls][cls] / row sum of cls
  double precision(int cls) const;  // counts[cls][cls] / column sum of cls
  double fMeasure(int cls) const;   // 2RP / (R + P)
  // (TP*TN - FP*FN) / sqrt((TP+FP)(TP+FN)(TN+FP)(TN+FN)) where TN counts only the other
  // classes' diagonal: with three or more classes this is not the one-vs-rest MCC.
  double mcc(int cls) const;
  double accuracy() const;          // diagonal / all entries
  double balancedAccuracy() const;  // mean recall over every class, empty classes included

  // TP, TN, FP and FN of class cls as mcc() takes them (TN: the other classes' diagonal only);
  // all 0 outside the classes.
  struct ClassCounts {
    double truePositives = 0, trueNegatives = 0, falsePositives = 0, falseNegatives = 0;
  };
  ClassCounts classCounts(int cls) const;
  double specificity(int cls) const;  // TN / (TN + FP) with classCounts()
  double npv(int cls) const;          // TN / (TN + FN) with classCounts()
  // Cohen's kappa: (po - pe) / (1 - pe) with po the accuracy and pe = sum over k of
  // row_k * column_k / N^2, the agreement expected by chance.
  double kappa() const;

private:
  ConfusionCounts counts_;
};

}  // namespace results

// A confusion matrix and the quality measures taken from it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace results {

// counts[e][p]: compounds of experimental class e that the model predicts as p.
using ConfusionCounts = std::vector<std::vector<std::int32_t>>;

// The measures are scikit-learn's on the compounds the matrix counts (y_true the experimental
// class, y_pred the prediction), with zero_division=0: a measure whose denominator is 0 is 0, as
// is every measure of a class outside 0..classCount-1. The classes of the macro and weighted
// means are scikit-learn's default labels: those with a compound in their row or column.
class ConfusionMatrix {
public:
  ConfusionMatrix() = default;
  // classCount rows of classCount zeros.
  explicit ConfusionMatrix(int classCount);
  // Square: classCount rows of classCount entries.
  explicit ConfusionMatrix(ConfusionCounts counts);

  int classCount() const { return static_cast<int>(counts_.size()); }
  const ConfusionCounts& counts() const { return counts_; }

  // The matrix report: rows are the predicted classes, columns the experimental classes,
  // every number right-aligned in 7 characters.
  std::vector<std::string> reportLines() const;

  double total() const { return total_; }
  double support(int cls) const;    // row sum of cls: its experimental compounds
  double predicted(int cls) const;  // column sum of cls
  // The class has a compound in its row or column (scikit-learn's labels of the matrix).
  bool present(int cls) const;

  double recall(int cls) const;     // counts[cls][cls] / row sum of cls
  double precision(int cls) const;  // counts[cls][cls] / column sum of cls
  double fMeasure(int cls) const;   // 2RP / (R + P)
  // matthews_corrcoef(y == cls, pred == cls): (TP*TN - FP*FN) / sqrt((TP+FP)(TP+FN)(TN+FP)(TN+FN)).
  double mcc(int cls) const;
  double accuracy() const;  // diagonal / all entries
  // balanced_accuracy_score: mean recall over the classes with at least one compound in their row.
  double balancedAccuracy() const;

  // Means over the present classes (precision_recall_fscore_support, average="macro"), and the
  // F-measure weighted by support (average="weighted").
  double macroPrecision() const;
  double macroRecall() const;
  double macroFMeasure() const;
  double weightedFMeasure() const;
  // Multiclass matthews_corrcoef: (c s - sum_k p_k t_k) / sqrt((s^2 - sum p_k^2)(s^2 - sum t_k^2))
  // with c the diagonal, s all entries, t_k the row and p_k the column sums; 0 when undefined.
  double multiclassMcc() const;

  // One class against the rest: TN counts every compound neither of cls nor predicted as cls.
  // All 0 outside the classes.
  struct ClassCounts {
    double truePositives = 0, trueNegatives = 0, falsePositives = 0, falseNegatives = 0;
  };
  ClassCounts classCounts(int cls) const;
  double specificity(int cls) const;  // TN / (TN + FP)
  double npv(int cls) const;          // TN / (TN + FN)
  // Cohen's kappa: (po - pe) / (1 - pe) with po the accuracy and pe = sum over k of
  // row_k * column_k / N^2, the agreement expected by chance. NaN when pe is 1 or there are no
  // compounds: no agreement beyond chance is possible, as cohen_kappa_score gives.
  double kappa() const;

private:
  bool inRange(int cls) const { return cls >= 0 && cls < classCount(); }

  ConfusionCounts counts_;
  // Sums in double: counts of several classes together can pass 2^31.
  std::vector<double> rowSums_, columnSums_;
  double diagonal_ = 0, total_ = 0;
};

}  // namespace results

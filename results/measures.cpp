/*
 * Sums the counts once into row, column, diagonal and total figures held in doubles. Every measure
 * then reads those sums, and reads counts_ only for diagonal entries of in-range classes. A zero
 * denominator gives 0 throughout, except in kappa, which gives NaN. reportLines prints the counts
 * transposed through formatInt7.
 */
#include "measures.h"

#include <cmath>
#include <limits>

#include "number_text.h"

namespace results {

// A negative classCount gives the empty matrix.
ConfusionMatrix::ConfusionMatrix(int classCount)
    : ConfusionMatrix(ConfusionCounts(
          static_cast<std::size_t>(classCount > 0 ? classCount : 0),
          std::vector<std::int32_t>(static_cast<std::size_t>(classCount > 0 ? classCount : 0), 0))) {}

std::vector<std::string> ConfusionMatrix::reportLines() const {
  const int n = classCount();
  std::vector<std::string> lines;
  // Two title lines, the header, the rule and one line per class.
  lines.reserve(static_cast<std::size_t>(n) + 4);
  lines.emplace_back("------");
  lines.emplace_back("      CONFUSION MATRIX");
  std::string head = "       |";
  std::string rule = "-------+";
  for (int j = 0; j < n; ++j) {
    head += formatInt7(j);
    rule += "-------";
  }
  lines.push_back(head);
  lines.push_back(rule);
  // Rows are the predicted classes: the matrix is printed transposed.
  for (int i = 0; i < n; ++i) {
    std::string row = formatInt7(i) + "|";
    // counts_[j][i]: row i is predicted class i, with one column per experimental class j.
    for (int j = 0; j < n; ++j) row += formatInt7(counts_[j][i]);
    lines.push_back(row);
  }
  return lines;
}

ConfusionMatrix::ConfusionMatrix(ConfusionCounts counts) : counts_(std::move(counts)) {
  const std::size_t n = counts_.size();
  rowSums_.assign(n, 0.0);
  columnSums_.assign(n, 0.0);
  for (std::size_t e = 0; e < n; ++e)
    for (std::size_t p = 0; p < n; ++p) {
      rowSums_[e] += counts_[e][p];
      columnSums_[p] += counts_[e][p];
    }
  for (std::size_t k = 0; k < n; ++k) {
    diagonal_ += counts_[k][k];
    // total_ is the sum of the row sums, so a matrix without compounds has total 0.
    total_ += rowSums_[k];
  }
}

double ConfusionMatrix::support(int cls) const { return inRange(cls) ? rowSums_[cls] : 0; }
double ConfusionMatrix::predicted(int cls) const { return inRange(cls) ? columnSums_[cls] : 0; }
bool ConfusionMatrix::present(int cls) const { return support(cls) > 0 || predicted(cls) > 0; }

double ConfusionMatrix::recall(int cls) const {
  const double row = support(cls);
  // support is 0 outside the classes, so counts_ is indexed only for an in-range cls.
  return row > 0 ? counts_[cls][cls] / row : 0;
}

double ConfusionMatrix::precision(int cls) const {
  const double column = predicted(cls);
  return column > 0 ? counts_[cls][cls] / column : 0;
}

double ConfusionMatrix::fMeasure(int cls) const {
  const double r = recall(cls);
  const double p = precision(cls);
  // Example: recall 0.5 and precision 1 give 2 * 0.5 / 1.5 = 0.667.
  return p + r > 0 ? 2 * r * p / (p + r) : 0;
}

ConfusionMatrix::ClassCounts ConfusionMatrix::classCounts(int cls) const {
  ClassCounts k;
  if (!inRange(cls)) return k;
  k.truePositives = counts_[cls][cls];
  k.falseNegatives = rowSums_[cls] - k.truePositives;
  k.falsePositives = columnSums_[cls] - k.truePositives;
  // Example: total 10, TP 3, FN 1 and FP 2 leave TN 4.
  k.trueNegatives = total_ - k.truePositives - k.falseNegatives - k.falsePositives;
  return k;
}

double ConfusionMatrix::mcc(int cls) const {
  if (!inRange(cls)) return 0;
  const ClassCounts k = classCounts(cls);
  const double tp = k.truePositives, tn = k.trueNegatives, fp = k.falsePositives, fn = k.falseNegatives;
  const double a = tp + fp, b = tp + fn, c = tn + fp, d = tn + fn;
  // An empty predicted, true or complementary side makes the denominator 0, so the measure is 0.
  if (a <= 0 || b <= 0 || c <= 0 || d <= 0) return 0;
  return (tp * tn - fp * fn) / std::sqrt(a * b * c * d);
}

double ConfusionMatrix::specificity(int cls) const {
  const ClassCounts k = classCounts(cls);
  const double d = k.trueNegatives + k.falsePositives;
  return d > 0 ? k.trueNegatives / d : 0;
}

double ConfusionMatrix::npv(int cls) const {
  const ClassCounts k = classCounts(cls);
  const double d = k.trueNegatives + k.falseNegatives;
  return d > 0 ? k.trueNegatives / d : 0;
}

double ConfusionMatrix::kappa() const {
  if (total_ <= 0) return std::numeric_limits<double>::quiet_NaN();
  double chance = 0;
  // Example: rows 6 and 4, columns 5 and 5, total 10 give chance 0.6*0.5 + 0.4*0.5 = 0.5. A
  // diagonal of 7 makes observed 0.7 and kappa (0.7 - 0.5) / 0.5 = 0.4.
  for (int i = 0; i < classCount(); ++i) chance += (rowSums_[i] / total_) * (columnSums_[i] / total_);
  const double observed = diagonal_ / total_;
  // pe = 1 only when one class fills every row and column; rounding must not make it 1 - 1e-16.
  if (std::fabs(1 - chance) < 1e-12) return std::numeric_limits<double>::quiet_NaN();
  return (observed - chance) / (1 - chance);
}

double ConfusionMatrix::accuracy() const { return total_ > 0 ? diagonal_ / total_ : 0; }

double ConfusionMatrix::balancedAccuracy() const {
  double s = 0;
  int classes = 0;
  for (int i = 0; i < classCount(); ++i)
    if (rowSums_[i] > 0) {
      s += recall(i);
      ++classes;
    }
  return classes > 0 ? s / classes : 0;
}

double ConfusionMatrix::macroPrecision() const {
  double s = 0;
  int classes = 0;
  for (int i = 0; i < classCount(); ++i)
    if (present(i)) {
      s += precision(i);
      ++classes;
    }
  return classes > 0 ? s / classes : 0;
}

double ConfusionMatrix::macroRecall() const {
  double s = 0;
  int classes = 0;
  for (int i = 0; i < classCount(); ++i)
    if (present(i)) {
      s += recall(i);
      ++classes;
    }
  return classes > 0 ? s / classes : 0;
}

double ConfusionMatrix::macroFMeasure() const {
  double s = 0;
  int classes = 0;
  for (int i = 0; i < classCount(); ++i)
    if (present(i)) {
      s += fMeasure(i);
      ++classes;
    }
  return classes > 0 ? s / classes : 0;
}

double ConfusionMatrix::weightedFMeasure() const {
  double s = 0;
  // Classes without experimental compounds add nothing, whatever their F-measure.
  for (int i = 0; i < classCount(); ++i) s += fMeasure(i) * rowSums_[i];
  return total_ > 0 ? s / total_ : 0;
}

double ConfusionMatrix::multiclassMcc() const {
  double rowsByColumns = 0, columns2 = 0, rows2 = 0;
  for (int i = 0; i < classCount(); ++i) {
    rowsByColumns += rowSums_[i] * columnSums_[i];
    columns2 += columnSums_[i] * columnSums_[i];
    rows2 += rowSums_[i] * rowSums_[i];
  }
  const double s2 = total_ * total_;
  const double covPredicted = s2 - columns2, covTrue = s2 - rows2;
  // A factor is 0 when every compound falls in one row or in one column.
  if (covPredicted * covTrue == 0) return 0;
  return (diagonal_ * total_ - rowsByColumns) / std::sqrt(covTrue * covPredicted);
}

}  // namespace results

#include "measures.h"

#include <cmath>

#include "number_text.h"

namespace results {

ConfusionMatrix::ConfusionMatrix(int classCount)
    : counts_(static_cast<std::size_t>(classCount > 0 ? classCount : 0),
              std::vector<std::int32_t>(static_cast<std::size_t>(classCount > 0 ? classCount : 0), 0)) {}

std::vector<std::string> ConfusionMatrix::reportLines() const {
  const int n = classCount();
  std::vector<std::string> lines;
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
    for (int j = 0; j < n; ++j) row += formatInt7(counts_[j][i]);
    lines.push_back(row);
  }
  return lines;
}

namespace {
// Sums in double: counts of several classes together can pass 2^31.
double rowSum(const ConfusionCounts& c, int i) {
  double s = 0;
  for (std::int32_t v : c[i]) s += v;
  return s;
}
double columnSum(const ConfusionCounts& c, int i) {
  double s = 0;
  for (const auto& row : c) s += row[i];
  return s;
}
}  // namespace

double ConfusionMatrix::recall(int cls) const {
  if (cls < 0 || cls >= classCount()) return 0;
  const double row = rowSum(counts_, cls);
  return row > 0 ? counts_[cls][cls] / row : 0;
}

double ConfusionMatrix::precision(int cls) const {
  if (cls < 0 || cls >= classCount()) return 0;
  const double column = columnSum(counts_, cls);
  return column > 0 ? counts_[cls][cls] / column : 0;
}

double ConfusionMatrix::fMeasure(int cls) const {
  const double r = recall(cls);
  const double p = precision(cls);
  return p + r > 0 ? 2 * r * p / (p + r) : 0;
}

ConfusionMatrix::ClassCounts ConfusionMatrix::classCounts(int cls) const {
  ClassCounts k;
  if (cls < 0 || cls >= classCount()) return k;
  k.truePositives = counts_[cls][cls];
  for (int j = 0; j < classCount(); ++j) {
    if (j == cls) continue;
    k.trueNegatives += counts_[j][j];  // only the other classes' hits: not one-vs-rest
    k.falsePositives += counts_[j][cls];
    k.falseNegatives += counts_[cls][j];
  }
  return k;
}

double ConfusionMatrix::mcc(int cls) const {
  if (cls < 0 || cls >= classCount()) return 0;
  const ClassCounts k = classCounts(cls);
  const double tp = k.truePositives, tn = k.trueNegatives, fp = k.falsePositives, fn = k.falseNegatives;
  const double a = tp + fp, b = tp + fn, c = tn + fp, d = tn + fn;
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
  const int n = classCount();
  double all = 0, diagonal = 0;
  for (int i = 0; i < n; ++i) {
    all += rowSum(counts_, i);
    diagonal += counts_[i][i];
  }
  if (all <= 0) return 0;
  double chance = 0;
  for (int i = 0; i < n; ++i) chance += (rowSum(counts_, i) / all) * (columnSum(counts_, i) / all);
  const double observed = diagonal / all;
  return 1 - chance > 0 ? (observed - chance) / (1 - chance) : 0;
}

double ConfusionMatrix::accuracy() const {
  double diagonal = 0, all = 0;
  for (int i = 0; i < classCount(); ++i) {
    diagonal += counts_[i][i];
    all += rowSum(counts_, i);
  }
  return all > 0 ? diagonal / all : 0;
}

double ConfusionMatrix::balancedAccuracy() const {
  const int n = classCount();
  if (n <= 0) return 0;
  double s = 0;
  for (int i = 0; i < n; ++i) s += recall(i);
  return s / n;
}

}  // namespace results

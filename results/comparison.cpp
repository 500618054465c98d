#include "comparison.h"

#include <algorithm>
#include <cmath>

#include "errors.h"
#include "measures.h"
#include "number_text.h"
#include "statistics.h"

namespace results {

double mcnemarExactP(std::int64_t n10, std::int64_t n01) {
  const std::int64_t n = n10 + n01;
  if (n <= 0) return 1;
  const std::int64_t k = std::min(n10, n01);
  if (n <= 1000) {
    // 2^-n is still a normal double: the terms C(n, i) / 2^n upwards from i = 0 by the ratio
    // (n - i) / (i + 1), each rounded once.
    double term = std::ldexp(1.0, -static_cast<int>(n)), sum = 0;
    for (std::int64_t i = 0; i <= k; ++i) {
      sum += term;
      term *= static_cast<double>(n - i) / static_cast<double>(i + 1);
    }
    return std::min(1.0, 2 * sum);
  }
  // Larger n: the terms relative to the largest one, C(n, k), summed downwards by the ratio
  // C(n, i-1) / C(n, i) = i / (n - i + 1), and that term once in log space, where neither
  // C(n, k) overflows nor 2^-n underflows.
  double relative = 0, term = 1;
  for (std::int64_t i = k; i >= 0; --i) {
    relative += term;
    if (i == 0 || term < 1e-20 * relative) break;
    term *= static_cast<double>(i) / static_cast<double>(n - i + 1);
  }
  const double logLargest =
      std::lgamma(static_cast<double>(n) + 1) - std::lgamma(static_cast<double>(k) + 1) -
      std::lgamma(static_cast<double>(n - k) + 1) - static_cast<double>(n) * std::log(2.0);
  return std::min(1.0, 2 * std::exp(logLargest + std::log(relative)));
}

namespace {

// Accuracy and balanced accuracy differences over weighted compounds, each compound reduced to
// one code (experimental * C + A's prediction) * C + B's prediction, so that a resample is one
// pass that counts codes.
struct PairMeasures {
  double accuracyDifference = 0;
  double balancedAccuracyDifference = 0;
};

// codes ascending, counts[g] the weight of codes[g].
template <class Count>
PairMeasures pairMeasures(int classCount, const std::vector<std::int32_t>& codes,
                          const std::vector<Count>& counts) {
  const auto n = static_cast<std::size_t>(classCount);
  ConfusionCounts a(n, std::vector<std::int32_t>(n, 0)), b(n, std::vector<std::int32_t>(n, 0));
  double all = 0, discordance = 0;  // (only A right) - (only B right)
  for (std::size_t g = 0; g < codes.size(); ++g) {
    const std::int64_t w = counts[g];
    if (w == 0) continue;
    const auto code = static_cast<std::size_t>(codes[g]);
    const std::size_t e = code / (n * n), pa = code / n % n, pb = code % n;
    a[e][pa] += static_cast<std::int32_t>(w);
    b[e][pb] += static_cast<std::int32_t>(w);
    all += static_cast<double>(w);
    discordance += static_cast<double>(w) * ((pa == e) - (pb == e));
  }
  const ConfusionMatrix first(std::move(a)), second(std::move(b));
  // The accuracy difference from the discordant compounds alone: one rounding, not two.
  return {all > 0 ? discordance / all : 0, first.balancedAccuracy() - second.balancedAccuracy()};
}

}  // namespace

ModelComparison compareModels(const PredictionTable& table, int first, int second,
                              const BootstrapSettings& settings) {
  if (table.compounds.empty()) throw IndexError(0);
  if (first < 0 || first >= table.modelCount) throw IndexError(first);
  if (second < 0 || second >= table.modelCount) throw IndexError(second);
  const auto a = static_cast<std::size_t>(first), b = static_cast<std::size_t>(second);
  const std::int32_t classes = table.classCount;
  ModelComparison r;
  r.first = first;
  r.second = second;
  std::vector<std::int32_t> codes;
  for (std::size_t i = 0; i < table.compounds.size(); ++i) {
    const Compound& c = table.compounds[i];
    if (c.predicted[a] >= classes || c.predicted[b] >= classes) {
      ++r.leftOut;
      continue;
    }
    codes.push_back((c.experimental * classes + c.predicted[a]) * classes + c.predicted[b]);
    const bool rightA = c.predicted[a] == c.experimental, rightB = c.predicted[b] == c.experimental;
    const Agreement cell = rightA ? (rightB ? Agreement::BothRight : Agreement::OnlyFirstRight)
                                  : (rightB ? Agreement::OnlySecondRight : Agreement::BothWrong);
    r.cells[static_cast<std::size_t>(cell)].push_back(static_cast<std::int32_t>(i));
  }
  r.compared = static_cast<std::int64_t>(codes.size());
  r.mcnemarP = mcnemarExactP(r.count(Agreement::OnlyFirstRight), r.count(Agreement::OnlySecondRight));
  // Compounds of one code count alike: a resample is counted per code that occurs (all codes
  // would be classes cubed, gigabytes for a thousand classes).
  std::vector<std::int32_t> present(codes);
  std::sort(present.begin(), present.end());
  present.erase(std::unique(present.begin(), present.end()), present.end());
  ItemGroups groups{std::vector<std::int32_t>(codes.size()), present.size()};
  std::vector<std::int64_t> all(present.size(), 0);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const auto g = std::lower_bound(present.begin(), present.end(), codes[i]) - present.begin();
    groups.groupOf[i] = static_cast<std::int32_t>(g);
    ++all[static_cast<std::size_t>(g)];
  }
  const PairMeasures point = pairMeasures(classes, present, all);
  r.accuracyDifference = point.accuracyDifference;
  r.balancedAccuracyDifference = point.balancedAccuracyDifference;
  const std::vector<double> values = runResamples(
      settings, codes.size(), 2,
      [&](const std::vector<std::int32_t>& weights, double* out) {
        const PairMeasures m = pairMeasures(classes, present, weights);
        out[0] = m.accuracyDifference;
        out[1] = m.balancedAccuracyDifference;
      },
      &groups);
  r.accuracyInterval = percentileInterval(values, 2, 0);
  r.balancedAccuracyInterval = percentileInterval(values, 2, 1);
  return r;
}

std::vector<std::string> comparisonLines(const ModelComparison& c) {
  auto count = [&](Agreement a) { return std::to_string(c.count(a)); };
  auto withInterval = [](double d, const Interval& i) {
    return formatGeneral(withoutResidue(d)) + " [" + formatGeneral(withoutResidue(i.low)) + ", " +
           formatGeneral(withoutResidue(i.high)) + "]";
  };
  const std::string a = std::to_string(c.first + 1), b = std::to_string(c.second + 1);
  return {"Compared: model " + a + " vs model " + b,
          "Compounds: " + std::to_string(c.compared) + " (left out: " + std::to_string(c.leftOut) +
              " without a prediction from both)",
          "Both right: " + count(Agreement::BothRight),
          "Only model " + a + " right: " + count(Agreement::OnlyFirstRight),
          "Only model " + b + " right: " + count(Agreement::OnlySecondRight),
          "Both wrong: " + count(Agreement::BothWrong),
          "McNemar exact p: " + formatGeneral(c.mcnemarP),
          "Accuracy difference (" + a + " - " + b +
              "): " + withInterval(c.accuracyDifference, c.accuracyInterval),
          "Balanced accuracy difference (" + a + " - " + b +
              "): " + withInterval(c.balancedAccuracyDifference, c.balancedAccuracyInterval)};
}

}  // namespace results

/*
 * Computes calibration data for a model's class probabilities: per-class bins of mean predicted
 * probability against observed frequency, as structs and as tab-separated lines, and bootstrap
 * statistics for log loss, Brier score and expected calibration error. calibrationBinOf places a
 * probability for both the bin table and the per-row data. calibrationRows works out each
 * compound's terms once, and CalibrationRows::measure weighs them, so calibrationStatisticsRows
 * gets the point estimate and every resample from the same code.
 */
#include "calibration.h"

#include <algorithm>
#include <cmath>

#include "class_labels.h"
#include "csv_table_reader.h"
#include "errors.h"
#include "number_text.h"

namespace results {

int calibrationBinOf(double p, int bins) {
  // numpy's linspace edges are k * step, not k / bins: the two differ in the last bit for some k,
  // and a probability equal to one of them must land where scikit-learn puts it.
  const double step = 1.0 / bins;
  auto edge = [&](int k) { return k * step; };
  // Starts from the truncated p × bins, then moves until edge(b) < p <= edge(b+1): bins are closed
  // at the top, bin 0 also takes p <= 0 and the last bin takes p above 1. E.g. bins 4, p 0.5: the
  // guess 2 has edge 0.5 >= p, so p lands in bin 1.
  int b = p > 0 ? static_cast<int>(std::min<double>(p * bins, bins - 1)) : 0;
  while (b > 0 && edge(b) >= p) --b;
  while (b < bins - 1 && edge(b + 1) < p) ++b;
  return b;
}

// Throws IndexError for a model, class or bin count out of range. A model without probabilities,
// or compounds missing P(cls), leave bins with n 0 and undefined means.
std::vector<CalibrationBin> calibrationBins(const PredictionTable& table, int model, int cls, int bins) {
  if (model < 0 || model >= table.modelCount) throw IndexError(model);
  if (cls < 0 || cls >= table.classCount) throw IndexError(cls);
  if (bins < 1) throw IndexError(bins);
  std::vector<CalibrationBin> out(static_cast<std::size_t>(bins));
  std::vector<double> sumP(out.size(), 0.0), sumY(out.size(), 0.0);
  if (table.hasProbabilities(model))
    for (std::size_t i = 0; i < table.compounds.size(); ++i) {
      const double p = table.probability(i, model, cls);
      if (std::isnan(p)) continue;
      const auto b = static_cast<std::size_t>(calibrationBinOf(p, bins));
      ++out[b].n;
      sumP[b] += p;
      sumY[b] += table.compounds[i].experimental == cls ? 1 : 0;
    }
  for (std::size_t b = 0; b < out.size(); ++b) {
    CalibrationBin& bin = out[b];
    bin.bin = static_cast<int>(b) + 1;
    bin.lower = static_cast<double>(b) / bins;
    bin.upper = static_cast<double>(b + 1) / bins;
    const double n = static_cast<double>(bin.n);
    bin.meanPredicted = bin.n > 0 ? sumP[b] / n : kUndefined;
    bin.observed = bin.n > 0 ? sumY[b] / n : kUndefined;
  }
  return out;
}

std::string calibrationHeader() { return "model\tclass\tbin\tlower\tupper\tn\tmean_predicted\tobserved"; }

std::vector<std::string> calibrationLines(const PredictionTable& table, int model, int bins) {
  std::vector<std::string> lines;
  // Empty bins leave the mean_predicted and observed fields blank instead of printing the
  // undefined value.
  auto mean = [](const CalibrationBin& b, double v) { return b.n > 0 ? formatGeneral(v) : std::string(); };
  for (int c = 0; c < table.classCount; ++c)
    for (const CalibrationBin& b : calibrationBins(table, model, c, bins))
      lines.push_back(std::to_string(model + 1) + "\t" + tsvTextField(classLabel(table, c)) + "\t" +
                      std::to_string(b.bin) + "\t" + formatGeneral(b.lower) + "\t" + formatGeneral(b.upper) +
                      "\t" + std::to_string(b.n) + "\t" + mean(b, b.meanPredicted) + "\t" +
                      mean(b, b.observed));
  return lines;
}

namespace {

// Log loss clips the normalised probability into [1e-15, 1 − 1e-15], so a true class given 0 costs
// about 34.5 rather than infinity.
constexpr double kClip = 1e-15;
constexpr std::size_t kOverallValues = 2;  // log_loss, brier
constexpr std::size_t kClassValues = 2;    // brier, ece

// What each row gives the measures, worked out once; a resample only weighs the rows.
struct CalibrationRows {
  std::size_t classCount = 0;
  int bins = 0;
  std::vector<double> loss;         // per row: -log of its clipped, normalised P(true class)
  std::vector<double> brier;        // per row: sum over classes of (P(c) - [y = c])^2
  std::vector<double> probability;  // per row and class: P(c), NaN when missing
  std::vector<std::int32_t> bin;    // per row and class: calibrationBinOf(P(c))
  std::vector<std::int32_t> truth;  // per row: its experimental class

  // values: kOverallValues then kClassValues per class; NaN where no row weighs.
  void measure(const std::int32_t* weights, double* values) const {
    // Null weights count every row once, which gives the point estimate; otherwise weights[i] is
    // how often kept row i was drawn. For 3 classes the layout is log_loss, brier, then brier and
    // ece at 2 + 2c and 3 + 2c: 8 values.
    const std::size_t k = classCount, nb = static_cast<std::size_t>(bins);
    double rows = 0, lossSum = 0, brierSum = 0;
    std::vector<double> classRows(k, 0.0), classBrier(k, 0.0);
    std::vector<double> binN(k * nb, 0.0), binP(k * nb, 0.0), binY(k * nb, 0.0);
    for (std::size_t i = 0; i < loss.size(); ++i) {
      const double w = weights ? weights[i] : 1;
      if (w == 0) continue;
      rows += w;
      lossSum += w * loss[i];
      brierSum += w * brier[i];
      for (std::size_t c = 0; c < k; ++c) {
        const double p = probability[i * k + c];
        if (std::isnan(p)) continue;
        const double y = truth[i] == static_cast<std::int32_t>(c) ? 1 : 0;
        classRows[c] += w;
        classBrier[c] += w * (p - y) * (p - y);
        const std::size_t b = c * nb + static_cast<std::size_t>(bin[i * k + c]);
        binN[b] += w;
        binP[b] += w * p;
        binY[b] += w * y;
      }
    }
    values[0] = rows > 0 ? lossSum / rows : kUndefined;
    values[1] = rows > 0 ? brierSum / rows : kUndefined;
    for (std::size_t c = 0; c < k; ++c) {
      double* v = values + kOverallValues + kClassValues * c;
      // A class's Brier and ECE average only over rows that give P(c), so a class that no weighed
      // row scores stays undefined.
      if (classRows[c] <= 0) {
        v[0] = v[1] = kUndefined;
        continue;
      }
      double ece = 0;
      for (std::size_t b = c * nb; b < (c + 1) * nb; ++b)
        if (binN[b] > 0) ece += binN[b] / classRows[c] * std::fabs(binY[b] / binN[b] - binP[b] / binN[b]);
      v[0] = classBrier[c] / classRows[c];
      v[1] = ece;
    }
  }
};

CalibrationRows calibrationRows(const PredictionTable& table, int model, int bins) {
  CalibrationRows r;
  r.classCount = static_cast<std::size_t>(table.classCount);
  r.bins = bins;
  const std::size_t k = r.classCount;
  for (std::size_t i = 0; i < table.compounds.size(); ++i) {
    double sum = 0, brier = 0;
    bool any = false;
    const int truth = table.compounds[i].experimental;
    for (std::size_t c = 0; c < k; ++c) {
      const double p = table.probability(i, model, static_cast<int>(c));
      const double y = truth == static_cast<int>(c) ? 1 : 0;
      if (!std::isnan(p)) {
        any = true;
        sum += p;
      }
      // A missing P(c) counts as 0 in the row's Brier sum, while the per-class measures skip it.
      const double given = std::isnan(p) ? 0 : p;
      brier += (given - y) * (given - y);
    }
    // A compound with no probability at all adds no row, so rows count only kept compounds, and
    // the bootstrap resamples those.
    if (!any) continue;
    const double pTrue = table.probability(i, model, truth);
    // E.g. P 0.2 and 0.6 with true class 0: normalised 0.25, loss −log 0.25 ≈ 1.386, Brier (0.2 −
    // 1)² + 0.6² = 1.0. A missing P(true) or a zero sum gives 0, which the clip turns into kClip.
    const double normalised = sum > 0 && !std::isnan(pTrue) ? pTrue / sum : 0;
    r.loss.push_back(-std::log(std::clamp(normalised, kClip, 1 - kClip)));
    r.brier.push_back(brier);
    r.truth.push_back(truth);
    for (std::size_t c = 0; c < k; ++c) {
      const double p = table.probability(i, model, static_cast<int>(c));
      r.probability.push_back(p);
      r.bin.push_back(std::isnan(p) ? 0 : calibrationBinOf(p, bins));
    }
  }
  return r;
}

}  // namespace

std::vector<StatisticsRow> calibrationStatisticsRows(const PredictionTable& table, int model,
                                                     const BootstrapSettings& settings, int bins) {
  if (model < 0 || model >= table.modelCount) throw IndexError(model);
  if (bins < 1) throw IndexError(bins);
  // No probabilities, or no compound with any, yields no rows instead of undefined statistics.
  if (!table.hasProbabilities(model)) return {};
  const CalibrationRows r = calibrationRows(table, model, bins);
  if (r.loss.empty()) return {};
  const std::size_t k = r.classCount, valueCount = kOverallValues + kClassValues * k;
  std::vector<double> point(valueCount);
  r.measure(nullptr, point.data());
  // measure only reads r and keeps its sums in local vectors, so resamples on different threads
  // write nothing in common; without groups the counts are per kept row.
  const std::vector<double> resampled =
      runResamples(settings, r.loss.size(), valueCount,
                   [&](const std::vector<std::int32_t>& counts, double* out) { r.measure(counts.data(), out); });

  // The n reported per class is the unweighted number of kept rows that give P(c).
  std::vector<std::int64_t> classRows(k, 0);
  for (std::size_t i = 0; i < r.loss.size(); ++i)
    for (std::size_t c = 0; c < k; ++c) classRows[c] += std::isnan(r.probability[i * k + c]) ? 0 : 1;
  std::vector<StatisticsRow> rows;
  auto add = [&](int cls, const char* measure, std::size_t column, std::int64_t n) {
    const Interval i = percentileInterval(resampled, valueCount, column);
    rows.push_back({model, cls, cls < 0 ? std::string("all") : classLabel(table, cls), measure,
                    withoutResidue(point[column]), withoutResidue(i.low), withoutResidue(i.high), n});
  };
  const auto all = static_cast<std::int64_t>(r.loss.size());
  add(-1, "log_loss", 0, all);
  add(-1, "brier", 1, all);
  for (std::size_t c = 0; c < k; ++c) {
    const std::size_t first = kOverallValues + kClassValues * c;
    add(static_cast<int>(c), "brier", first, classRows[c]);
    add(static_cast<int>(c), "ece", first + 1, classRows[c]);
  }
  return rows;
}

}  // namespace results

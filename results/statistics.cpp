/*
 * Computes a model's measures with confidence intervals: Wilson intervals for proportions,
 * bootstrap percentile intervals for the rest, and the rows of a tab-separated statistics file.
 * rankClass turns each class's scores into run-and-class keys, and areasOfRuns derives ROC area
 * and average precision from counts per key, so a resample needs only fresh counts. statisticsRows
 * groups compounds whose cell and keys match for every class, has runResamples weight those
 * groups, and reads each measure's interval from its column of the results. Finally it merges in
 * the calibration rows.
 */
#include "statistics.h"

#include <algorithm>
#include <cmath>

#include "calibration.h"
#include "class_labels.h"
#include "csv_table_reader.h"
#include "errors.h"
#include "measures.h"
#include "number_text.h"
#include "precision_recall.h"
#include "ranked_scores.h"
#include "roc_curve.h"

namespace results {

// Snaps values within 1e-12 of 0 or 1 onto them, so a measure of exactly 1 computed as
// 0.9999999999999998 prints as 1.
double withoutResidue(double x) {
  if (std::fabs(x) < 1e-12) return 0;
  if (std::fabs(x - 1) < 1e-12) return 1;
  return x;
}

Interval wilsonInterval(double k, double n) {
  // No trials: the interval is the whole range from 0 to 1.
  if (n <= 0) return {0, 1};
  const double z2 = kWilsonZ * kWilsonZ;
  const double p = k / n;
  const double denominator = 1 + z2 / n;
  const double centre = (p + z2 / (2 * n)) / denominator;
  const double half = kWilsonZ * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / denominator;
  // No success or no failure puts a bound exactly at 0 or 1; rounding would leave a residue.
  return {k <= 0 ? 0.0 : std::clamp(centre - half, 0.0, 1.0), k >= n ? 1.0 : std::clamp(centre + half, 0.0, 1.0)};
}

// Members are sorted by descending classScore for cls, tied scores share a run number, and each
// member's key is 2 * run, plus 1 when its experimental class is cls. Example: scores 0.9 (cls),
// 0.9 (other), 0.5 (cls) give runs 0, 0, 1, keys 1, 0, 3 and runCount 2. keys follow the order of
// members, not the sorted one; tied members may sort in any order, and either order gives them the
// same run.
RankedClass rankClass(const PredictionTable& table, int model, int cls,
                      const std::vector<std::int32_t>& members) {
  std::vector<double> score(members.size());
  std::vector<std::int32_t> order(members.size());
  for (std::size_t i = 0; i < members.size(); ++i) {
    score[i] = table.classScore(static_cast<std::size_t>(members[i]), model, cls);
    order[i] = static_cast<std::int32_t>(i);
  }
  std::sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
    return score[static_cast<std::size_t>(a)] > score[static_cast<std::size_t>(b)];
  });
  RankedClass ranked;
  ranked.keys.resize(members.size());
  int run = -1;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const auto item = static_cast<std::size_t>(order[k]);
    if (k == 0 || score[item] != score[static_cast<std::size_t>(order[k - 1])]) ++run;
    const bool positive = table.compounds[static_cast<std::size_t>(members[item])].experimental == cls;
    ranked.keys[item] = 2 * run + (positive ? 1 : 0);
  }
  ranked.runCount = run + 1;
  return ranked;
}

// runCounts holds, per run from the highest score down, the negatives at even slots and the
// positives at odd ones. With the example keys at weight 1 (a run of 1 negative and 1 positive,
// then one of 1 positive), the negative earns half a pair for its tied positive. The ROC area is
// 0.5 / (2 * 1) = 0.25, and average precision is 0.5 * (1/2) + 0.5 * (2/3), about 0.583.
WeightedAreas areasOfRuns(const std::vector<double>& runCounts) {
  double positives = 0, negatives = 0;
  for (std::size_t k = 0; k + 1 < runCounts.size(); k += 2) {
    negatives += runCounts[k];
    positives += runCounts[k + 1];
  }
  // ROC: every negative earns the positives ranked above it and half those tied with it.
  // Average precision: one step per run of equal scores, as in precisionRecallPoints().
  double pairs = 0, truePositives = 0, predicted = 0, previousRecall = 0, sum = 0;
  for (std::size_t k = 0; k + 1 < runCounts.size(); k += 2) {
    const double runNegatives = runCounts[k], runPositives = runCounts[k + 1];
    if (runPositives + runNegatives == 0) continue;  // not drawn: no threshold here
    pairs += runNegatives * (truePositives + runPositives / 2);
    truePositives += runPositives;
    predicted += runPositives + runNegatives;
    const double recall = positives > 0 ? truePositives / positives : 1.0;
    sum += (recall - previousRecall) * (truePositives / predicted);
    previousRecall = recall;
  }
  // Both areas rank the class against the rest: without either they are undefined.
  if (positives <= 0 || negatives <= 0) return {kUndefined, kUndefined};
  return {pairs / (positives * negatives), sum};
}

// weights[i] is the multiplicity of member i, in the same order as ranked.keys.
WeightedAreas weightedAreas(const RankedClass& ranked, const std::vector<std::int32_t>& weights) {
  std::vector<double> runCounts(2 * static_cast<std::size_t>(ranked.runCount), 0.0);
  for (std::size_t i = 0; i < ranked.keys.size(); ++i)
    runCounts[static_cast<std::size_t>(ranked.keys[i])] += weights[i];
  return areasOfRuns(runCounts);
}

namespace {

// The values of a resample: first the overall ones (balanced accuracy, kappa, macro precision,
// recall and F-measure, weighted F-measure, MCC), then per class f_measure, mcc, roc_auc and
// pr_auc.
constexpr std::size_t kOverallBootstrapped = 7;
// Class c's four values start at kOverallBootstrapped + kClassBootstrapped * c: with 3 classes
// there are 19 values per resample, and class 2's roc_auc sits at 7 + 8 + 2 = 17. The resample
// lambda writes these slots and bootstrap() reads them by the same index.
constexpr std::size_t kClassBootstrapped = 4;

// out must have room for seven values, in the order overallNames lists them.
void overallValues(const ConfusionMatrix& m, double* out) {
  out[0] = m.balancedAccuracy();
  out[1] = m.kappa();
  out[2] = m.macroPrecision();
  out[3] = m.macroRecall();
  out[4] = m.macroFMeasure();
  out[5] = m.weightedFMeasure();
  out[6] = m.multiclassMcc();
}

// The probabilities' rows of each class (and the overall ones) after the others of it.
std::vector<StatisticsRow> withCalibrationRows(std::vector<StatisticsRow> rows,
                                               const std::vector<StatisticsRow>& calibration) {
  // rows arrive with each class's rows contiguous, the overall ones (cls -1) first; after the last
  // row of each run, the calibration rows of that class follow. Calibration rows whose class has
  // no run among rows are dropped.
  if (calibration.empty()) return rows;
  std::vector<StatisticsRow> merged;
  merged.reserve(rows.size() + calibration.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    merged.push_back(std::move(rows[i]));
    const int cls = merged.back().cls;
    if (i + 1 < rows.size() && rows[i + 1].cls == cls) continue;
    for (const StatisticsRow& row : calibration)
      if (row.cls == cls) merged.push_back(row);
  }
  return merged;
}

}  // namespace

std::vector<StatisticsRow> statisticsRows(const PredictionTable& table, int model,
                                          const BootstrapSettings& settings, int calibrationBins) {
  if (table.compounds.empty()) throw IndexError(0);
  if (model < 0 || model >= table.modelCount) throw IndexError(model);
  const int classCount = table.classCount;
  const std::size_t m = static_cast<std::size_t>(model);

  // The compounds the measures rest on: those with a prediction.
  std::vector<std::int32_t> members;
  members.reserve(table.compounds.size());
  for (std::size_t i = 0; i < table.compounds.size(); ++i)
    if (table.compounds[i].predicted[m] < classCount) members.push_back(static_cast<std::int32_t>(i));
  // cellOf indexes the flattened confusion matrix: with 3 classes, experimental 2 predicted as 1
  // is cell 7.
  std::vector<std::int32_t> cellOf(members.size());  // experimental * classCount + predicted
  for (std::size_t i = 0; i < members.size(); ++i) {
    const Compound& c = table.compounds[static_cast<std::size_t>(members[i])];
    cellOf[i] = c.experimental * classCount + c.predicted[m];
  }
  std::vector<RankedClass> ranked;
  for (int c = 0; c < classCount; ++c) ranked.push_back(rankClass(table, model, c, members));

  // Compounds alike in their cell and in their score run and class for every class count the
  // same in every measure: a resample is counted per such group.
  const auto n = static_cast<std::size_t>(classCount);
  auto profileLess = [&](std::int32_t a, std::int32_t b) {
    const auto i = static_cast<std::size_t>(a), j = static_cast<std::size_t>(b);
    if (cellOf[i] != cellOf[j]) return cellOf[i] < cellOf[j];
    for (std::size_t c = 0; c < n; ++c)
      if (ranked[c].keys[i] != ranked[c].keys[j]) return ranked[c].keys[i] < ranked[c].keys[j];
    return false;
  };
  std::vector<std::int32_t> byProfile(members.size());
  for (std::size_t i = 0; i < byProfile.size(); ++i) byProfile[i] = static_cast<std::int32_t>(i);
  std::sort(byProfile.begin(), byProfile.end(), profileLess);
  ItemGroups groups;
  groups.groupOf.resize(members.size());
  std::vector<std::int32_t> groupCell;
  std::vector<std::vector<std::int32_t>> groupKeys(n);
  // profileLess orders by the cell, then by each class's key in turn. After the sort, a new group
  // starts wherever the previous member is strictly less, so members with equal profiles share one
  // group.
  for (std::size_t k = 0; k < byProfile.size(); ++k) {
    const auto i = static_cast<std::size_t>(byProfile[k]);
    if (k == 0 || profileLess(byProfile[k - 1], byProfile[k])) {
      groupCell.push_back(cellOf[i]);
      for (std::size_t c = 0; c < n; ++c) groupKeys[c].push_back(ranked[c].keys[i]);
    }
    groups.groupOf[i] = static_cast<std::int32_t>(groupCell.size() - 1);
  }
  groups.count = groupCell.size();

  const std::size_t valueCount =
      kOverallBootstrapped + kClassBootstrapped * static_cast<std::size_t>(classCount);
  // The lambda treats weights[g] as the multiplicity of group g, since it indexes groupCell and
  // groupKeys by g; a resample thus costs one pass over the groups, not over the members.
  const std::vector<double> values = runResamples(
      settings, members.size(), valueCount,
      [&](const std::vector<std::int32_t>& weights, double* out) {
        // One pass over the groups' multiplicities fills the matrix and every class's run counts.
        std::vector<std::int64_t> cells(n * n, 0);
        std::vector<std::vector<double>> runCounts(n);
        for (std::size_t c = 0; c < n; ++c)
          runCounts[c].assign(2 * static_cast<std::size_t>(ranked[c].runCount), 0.0);
        for (std::size_t g = 0; g < weights.size(); ++g) {
          const std::int32_t w = weights[g];
          if (w == 0) continue;
          cells[static_cast<std::size_t>(groupCell[g])] += w;
          for (std::size_t c = 0; c < n; ++c) runCounts[c][static_cast<std::size_t>(groupKeys[c][g])] += w;
        }
        ConfusionCounts counts(n, std::vector<std::int32_t>(n, 0));
        // Cells add up in 64 bits and are narrowed to the matrix's 32-bit counts.
        for (std::size_t k = 0; k < n * n; ++k) counts[k / n][k % n] = static_cast<std::int32_t>(cells[k]);
        const ConfusionMatrix matrix(std::move(counts));
        overallValues(matrix, out);
        for (int c = 0; c < classCount; ++c) {
          double* v = out + kOverallBootstrapped + kClassBootstrapped * static_cast<std::size_t>(c);
          const WeightedAreas areas = areasOfRuns(runCounts[static_cast<std::size_t>(c)]);
          v[0] = matrix.fMeasure(c);
          v[1] = matrix.mcc(c);
          v[2] = areas.rocArea;
          v[3] = areas.averagePrecision;
        }
      },
      &groups);
  // column is a slot of the layout above; percentileInterval reads values as valueCount values per
  // resample.
  auto bootstrap = [&](std::size_t column) { return percentileInterval(values, valueCount, column); };

  ConfusionCounts counts(static_cast<std::size_t>(classCount),
                         std::vector<std::int32_t>(static_cast<std::size_t>(classCount), 0));
  for (const std::int32_t cell : cellOf)
    ++counts[static_cast<std::size_t>(cell / classCount)][static_cast<std::size_t>(cell % classCount)];
  const ConfusionMatrix matrix(std::move(counts));
  // all counts only the compounds with a prediction; the coverage row compares it with the whole
  // table.
  const auto all = static_cast<std::int64_t>(members.size());

  std::vector<StatisticsRow> rows;
  auto label = [&](int cls) { return cls < 0 ? std::string("all") : classLabel(table, cls); };
  auto add = [&](int cls, const char* measure, double value, Interval i, std::int64_t n) {
    rows.push_back({model, cls, label(cls), measure, withoutResidue(value), withoutResidue(i.low),
                    withoutResidue(i.high), n});
  };
  auto wilsonRow = [&](int cls, const char* measure, double value, double k, double n) {
    add(cls, measure, value, wilsonInterval(k, n), static_cast<std::int64_t>(n));
  };
  auto bootstrapRow = [&](int cls, const char* measure, double value, std::size_t column) {
    add(cls, measure, value, bootstrap(column), all);
  };
  // diagonal counts the correct predictions, the successes of the accuracy's Wilson interval.
  double diagonal = 0;
  for (int c = 0; c < classCount; ++c)
    diagonal += matrix.counts()[static_cast<std::size_t>(c)][static_cast<std::size_t>(c)];
  wilsonRow(-1, "accuracy", matrix.accuracy(), diagonal, static_cast<double>(all));
  double overall[kOverallBootstrapped];
  overallValues(matrix, overall);
  const char* const overallNames[kOverallBootstrapped] = {
      "balanced_accuracy",  "kappa", "macro_precision", "macro_recall", "macro_f_measure",
      "weighted_f_measure", "mcc"};
  for (std::size_t k = 0; k < kOverallBootstrapped; ++k) bootstrapRow(-1, overallNames[k], overall[k], k);
  wilsonRow(-1, "coverage", static_cast<double>(all) / static_cast<double>(table.compounds.size()),
            static_cast<double>(all), static_cast<double>(table.compounds.size()));
  for (int c = 0; c < classCount; ++c) {
    const ConfusionMatrix::ClassCounts k = matrix.classCounts(c);
    const std::size_t first = kOverallBootstrapped + kClassBootstrapped * static_cast<std::size_t>(c);
    // Each Wilson row's n is the denominator of its proportion: support for recall, the number
    // predicted as the class for precision, and TN + FP or TN + FN for specificity and npv.
    wilsonRow(c, "recall", matrix.recall(c), k.truePositives, matrix.support(c));
    wilsonRow(c, "precision", matrix.precision(c), k.truePositives, matrix.predicted(c));
    wilsonRow(c, "specificity", matrix.specificity(c), k.trueNegatives, k.trueNegatives + k.falsePositives);
    wilsonRow(c, "npv", matrix.npv(c), k.trueNegatives, k.trueNegatives + k.falseNegatives);
    bootstrapRow(c, "f_measure", matrix.fMeasure(c), first);
    bootstrapRow(c, "mcc", matrix.mcc(c), first + 1);
    // The areas rank the class against the rest: undefined without either.
    const bool ranks = matrix.support(c) > 0 && matrix.support(c) < matrix.total();
    const std::vector<RankedScore> ranked = rankedScores(table, model, c);
    // The point estimate is the trapezoid area from the ranked scores; its interval comes from
    // areasOfRuns in the resamples, which also counts a tie as half a pair.
    bootstrapRow(c, "roc_auc", ranks ? rocCurveOfRanked(ranked, c).area : kUndefined, first + 2);
    bootstrapRow(c, "pr_auc", ranks ? averagePrecision(ranked) : kUndefined, first + 3);
    // A count of the table, not an estimate: its interval is itself.
    add(c, "support", matrix.support(c), {matrix.support(c), matrix.support(c)}, all);
  }
  // The calibration rows come from the same table, model and settings; calibrationBins is used
  // only for them.
  return withCalibrationRows(std::move(rows), calibrationStatisticsRows(table, model, settings, calibrationBins));
}

std::string statisticsHeader() { return "model\tclass\tmeasure\tvalue\tlow\thigh\tn"; }

// The model is printed 1-based, the label as tsvTextField renders it, and n as a plain integer.
std::string statisticsLine(const StatisticsRow& row) {
  return std::to_string(row.model + 1) + "\t" + tsvTextField(row.label) + "\t" + row.measure + "\t" +
         formatGeneral(row.value) + "\t" + formatGeneral(row.low) + "\t" + formatGeneral(row.high) + "\t" +
         std::to_string(row.n);
}

}  // namespace results

// The statistics table of one model: every measure of the memo and a few more, each with a 95 %
// interval and the number of compounds it rests on.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "bootstrap.h"
#include "prediction_table.h"

namespace results {

// The value of a measure that is not defined for the compounds it would rest on; prints "nan".
inline constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();

// Floating residue of a proportion or an interval bound: within 1e-12 of 0 or 1 it is 0 or 1.
double withoutResidue(double x);

// The normal quantile of a two-sided 95 % interval.
constexpr double kWilsonZ = 1.959963984540054;

// Wilson score interval of k successes in n trials:
//   (p + z^2/2n -+ z sqrt(p(1-p)/n + z^2/4n^2)) / (1 + z^2/n),  p = k/n,
// clamped to 0..1; 0 and 1 when n = 0.
Interval wilsonInterval(double k, double n);

// One row of the table.
struct StatisticsRow {
  int model = 0;      // 0-based
  int cls = -1;       // 0-based class; -1 for the overall rows ("all")
  std::string label;  // "all", or the class's label in the table, or its number
  std::string measure;
  double value = 0;
  double low = 0;
  double high = 0;
  std::int64_t n = 0;  // compounds the measure rests on
};

// The rows of one model, overall first (accuracy, balanced_accuracy, kappa, macro_precision,
// macro_recall, macro_f_measure, weighted_f_measure, mcc, coverage), then per class recall,
// precision, specificity, npv, f_measure, mcc, roc_auc, pr_auc, support. Values as the memo takes
// them, over the compounds with a prediction (coverage: their share of all compounds); the areas
// of a class without a compound of it or of the rest, and kappa when chance agreement is 1, are
// kUndefined. Wilson intervals for accuracy, coverage, recall, precision, specificity and npv;
// support's is the count itself; percentile bootstrap intervals (2.5 %, 97.5 %) for the others,
// over resamples of the compounds with a prediction drawn with replacement, leaving out the
// resamples where the value is undefined. A value or bound within 1e-12 of 0 or 1 is taken as 0
// or 1. IndexError for a model outside the table or a table without compounds.
// A model that gives probabilities adds log_loss and brier to the overall rows and brier and
// ece (over calibrationBins bins) to each class's (calibration.h).
std::vector<StatisticsRow> statisticsRows(const PredictionTable& table, int model,
                                          const BootstrapSettings& settings = {}, int calibrationBins = 10);

// "model\tclass\tmeasure\tvalue\tlow\thigh\tn"
std::string statisticsHeader();
// One row as tab-separated text: the model 1-based, the row's label by tsvTextField, numbers in
// the reports' general 15-digit format.
std::string statisticsLine(const StatisticsRow& row);

// One class against the rest, ranked as the ROC ranks it, reduced to what its areas need: the
// runs of equal score, numbered from the highest score, and for each compound its run and
// whether it is of the class. The areas under resample multiplicities then need only the
// positives and negatives per run, summed in one pass without sorting again.
struct RankedClass {
  // Per member: 2 * run + (1 if of the class, else 0).
  std::vector<std::int32_t> keys;
  int runCount = 0;
};
// members: indices into table.compounds of the compounds with a prediction of model.
RankedClass rankClass(const PredictionTable& table, int model, int cls,
                      const std::vector<std::int32_t>& members);

struct WeightedAreas {
  // kUndefined when the weights leave no compound of the class or none of the rest.
  double rocArea = 0;           // as rocCurve().area: ties count half
  double averagePrecision = 0;  // as averagePrecision()
};
// From the weighted negatives (runCounts[2r]) and positives (runCounts[2r+1]) of each run.
WeightedAreas areasOfRuns(const std::vector<double>& runCounts);
// The areas with member i counted weights[i] times.
WeightedAreas weightedAreas(const RankedClass& ranked, const std::vector<std::int32_t>& weights);

}  // namespace results

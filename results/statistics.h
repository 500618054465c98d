// The statistics table of one model: every measure of the memo and a few more, each with a 95 %
// interval and the number of compounds it rests on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bootstrap.h"
#include "prediction_table.h"

namespace results {

// The normal quantile of a two-sided 95 % interval.
constexpr double kWilsonZ = 1.959963984540054;

// Wilson score interval of k successes in n trials:
//   (p + z^2/2n -+ z sqrt(p(1-p)/n + z^2/4n^2)) / (1 + z^2/n),  p = k/n,
// clamped to 0..1; 0 and 1 when n = 0.
Interval wilsonInterval(double k, double n);

// One row of the table.
struct StatisticsRow {
  int model = 0;  // 0-based
  int cls = -1;   // 0-based class; -1 for the overall rows ("all")
  std::string measure;
  double value = 0;
  double low = 0;
  double high = 0;
  std::int64_t n = 0;  // compounds the measure rests on
};

// The rows of one model, overall first (accuracy, balanced_accuracy, kappa), then per class
// recall, precision, specificity, npv, f_measure, mcc, roc_auc, pr_auc. Values as the memo takes
// them (compounds without a prediction left out); Wilson intervals for accuracy, recall,
// precision, specificity and npv; percentile bootstrap intervals (2.5 %, 97.5 %) for the others,
// over resamples of the compounds with a prediction drawn with replacement. IndexError for a
// model outside the table or a table without compounds.
std::vector<StatisticsRow> statisticsRows(const PredictionTable& table, int model,
                                          const BootstrapSettings& settings = {});

// "model\tclass\tmeasure\tvalue\tlow\thigh\tn"
std::string statisticsHeader();
// One row as tab-separated text: the model 1-based, the class number or "all", numbers in the
// reports' general 15-digit format.
std::string statisticsLine(const StatisticsRow& row);

// One class against the rest, ranked as the ROC ranks it (highest score first), kept as items so
// that the areas can be taken again under resample multiplicities without sorting.
struct RankedClass {
  std::vector<std::int32_t> items;      // positions in the list of compounds with a prediction
  std::vector<std::uint8_t> positive;   // per ranked entry: the compound is of the class
  std::vector<std::int32_t> groupEnds;  // one past the last entry of each run of equal scores
};
// members: indices into table.compounds of the compounds with a prediction of model.
RankedClass rankClass(const PredictionTable& table, int model, int cls,
                      const std::vector<std::int32_t>& members);

struct WeightedAreas {
  double rocArea = 0;           // as rocCurve().area: ties earn no credit
  double averagePrecision = 0;  // as averagePrecision()
};
// The areas with item i counted weights[i] times (weights indexed like the members).
WeightedAreas weightedAreas(const RankedClass& ranked, const std::vector<std::int32_t>& weights);

}  // namespace results

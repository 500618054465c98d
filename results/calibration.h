// How well a model's probabilities match the rates seen: reliability bins, Brier scores, the
// expected calibration error and the log loss, with bootstrap intervals for the statistics table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bootstrap.h"
#include "prediction_table.h"
#include "statistics.h"

namespace results {

constexpr int kDefaultCalibrationBins = 10;

// The 0-based bin of probability p among `bins` equal-width bins, as numpy's
// searchsorted(linspace(0, 1, bins + 1)[1:-1], p) places it (calibration_curve's
// strategy='uniform'): the number of inner edges k * (1 / bins) below p. Bin b (1-based) then
// holds (b-1)/bins < p <= b/bins with the edges as numpy computes them; the first also holds 0.
int calibrationBinOf(double p, int bins);

struct CalibrationBin {
  int bin = 0;  // 1-based
  double lower = 0, upper = 0;
  std::int64_t n = 0;
  // Means over the bin's compounds; NaN for an empty bin.
  double meanPredicted = 0;
  double observed = 0;  // share of the bin's compounds of the class
};

// The bins of P(cls) under model over the compounds that give it. IndexError outside the table
// or for bins < 1; empty bins for a model without probabilities.
std::vector<CalibrationBin> calibrationBins(const PredictionTable& table, int model, int cls,
                                            int bins = kDefaultCalibrationBins);

// "model\tclass\tbin\tlower\tupper\tn\tmean_predicted\tobserved"
std::string calibrationHeader();
// One line per bin of every class of the model (1-based in the text, the class by its label
// through tsvTextField); an empty bin's means are empty fields.
std::vector<std::string> calibrationLines(const PredictionTable& table, int model,
                                          int bins = kDefaultCalibrationBins);

// The statistics rows of the probabilities of a model that gives them (none otherwise):
// overall log_loss and brier, then per class brier and ece, each with a percentile bootstrap
// interval over resamples of the compounds that give probabilities.
//   log_loss: -mean log P(true class), each row's probabilities first divided by their sum,
//             then clipped to [1e-15, 1 - 1e-15];
//   brier:    mean over compounds of the sum over classes of (P(c) - [y = c])^2;
//   brier(c): mean of (P(c) - [y = c])^2 (brier_score_loss(y == c, P[:, c]));
//   ece(c):   sum over the bins of P(c) of n_b / n * |observed_b - mean_predicted_b|.
// A row with every probability missing takes no part; in the overall measures a missing
// probability among given ones counts as 0, and a class's own measures use the rows that give
// its probability.
std::vector<StatisticsRow> calibrationStatisticsRows(const PredictionTable& table, int model,
                                                     const BootstrapSettings& settings = {},
                                                     int bins = kDefaultCalibrationBins);

}  // namespace results

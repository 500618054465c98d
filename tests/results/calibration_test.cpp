/*
 * Checks calibration of predicted class probabilities: where a probability falls among equal-width
 * bins, the per-class bins with their count, mean predicted probability and observed frequency,
 * the tab-separated lines written from them, and the log loss, Brier score and ECE rows with
 * bootstrap bounds. Small() supplies a hand-sized table whose figures are traced in the expected
 * values. The last test checks where the new rows sit among the other statistics rows and that
 * they are absent without probabilities.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "calibration.h"
#include "errors.h"
#include "probability_tables.h"
#include "statistics.h"

namespace {

using namespace results;

// A value on an edge stays in the lower bin (0.1 with 10 bins is bin 0, 0.5 with 2 bins is bin 0),
// and 1.0 lands in the last bin.
TEST(Calibration, BinsAsNumpyPlacesThem) {
  // numpy's edges are k * (1 / bins): 3 * 0.1 = 0.30000000000000004 and 5 * (1/7) lies one bit
  // below 5/7, so 0.3 stays in the third bin and 5/7 moves up to the sixth.
  const struct {
    double P;
    int Bins, Bin;
  } Cases[] = {
      {0.0, 10, 0},  {0.05, 10, 0}, {0.1, 10, 0},     {0.10000000000000002, 10, 1}, {0.3, 10, 2},
      {0.30000000000000004, 10, 2}, {0.6, 10, 5},     {0.7, 10, 6},  {0.95, 10, 9},  {1.0, 10, 9},
      {5.0 / 7, 7, 5},              {4.0 / 7, 7, 3},  {0.5, 2, 0},   {0.51, 2, 1},   {0.5, 1, 0},
      {1.0, 1, 0},
  };
  for (const auto& C : Cases) EXPECT_EQ(calibrationBinOf(C.P, C.Bins), C.Bin) << C.P << " in " << C.Bins;
}

// Two classes; P(1): 0.8 (y 1), 0.4 (y 0), 0.5 (y 1), and a row without probabilities.
PredictionTable Small() {
  return ProbabilityTable(2, {{1, {1}, {{0.2, 0.8}}},
                              {0, {0}, {{0.6, 0.4}}},
                              {1, {0}, {{0.5, 0.5}}},
                              {0, {2}, {{kMissing, kMissing}}}});
}

TEST(Calibration, BinsOfOneClass) {
  // Model 0, class 1, two bins: bin 0 reaches up to 0.5 inclusive and holds 0.4 (y 0) and 0.5 (y
  // 1), so mean 0.45 and observed 0.5; bin 1 holds only 0.8 with y 1.
  const std::vector<CalibrationBin> B = calibrationBins(Small(), 0, 1, 2);
  ASSERT_EQ(B.size(), 2u);
  EXPECT_EQ(B[0].n, 2) << "0.4 and 0.5: the upper edge belongs to the bin";
  EXPECT_DOUBLE_EQ(B[0].meanPredicted, 0.45);
  EXPECT_DOUBLE_EQ(B[0].observed, 0.5);
  EXPECT_EQ(B[1].n, 1);
  EXPECT_DOUBLE_EQ(B[1].observed, 1.0);
  EXPECT_EQ(B[1].lower, 0.5);
  EXPECT_EQ(B[1].upper, 1.0);

  // Four bins for each of two classes give 8 lines, with model and bin printed from 1; in L[0],
  // class 0 bin 1 (0 to 0.25) holds the P(0) of 0.2 from a y 1 row, so n 1, mean 0.2, observed 0.
  const std::vector<std::string> L = calibrationLines(Small(), 0, 4);
  ASSERT_EQ(L.size(), 8u) << "every bin of every class";
  EXPECT_EQ(L[0], "1\t0\t1\t0\t0.25\t1\t0.2\t0");
  EXPECT_EQ(L[4], "1\t1\t1\t0\t0.25\t0\t\t") << "an empty bin: n 0, empty means";
  EXPECT_EQ(L[5], "1\t1\t2\t0.25\t0.5\t2\t0.45\t0.5");
  EXPECT_EQ(calibrationHeader(), "model\tclass\tbin\tlower\tupper\tn\tmean_predicted\tobserved");
  // Class 2 does not exist in a two-class table, and zero bins is refused as well.
  EXPECT_THROW(calibrationBins(Small(), 0, 2, 4), IndexError);
  EXPECT_THROW(calibrationBins(Small(), 0, 0, 0), IndexError);
}

const StatisticsRow* Find(const std::vector<StatisticsRow>& Rows, int Cls, const std::string& Measure) {
  for (const StatisticsRow& R : Rows)
    if (R.cls == Cls && R.measure == Measure) return &R;
  return nullptr;
}

TEST(Calibration, StatisticsWorkedByHand) {
  BootstrapSettings Few;
  Few.resamples = 200;
  // The last argument 2 gives the two bins that the ECE case below is worked with.
  const std::vector<StatisticsRow> R = calibrationStatisticsRows(Small(), 0, Few, 2);
  const struct {
    int Cls;
    const char* Measure;
    double Value;
  } Cases[] = {
      {-1, "log_loss", -(std::log(0.8) + std::log(0.6) + std::log(0.5)) / 3},
      {-1, "brier", (0.08 + 0.32 + 0.5) / 3},
      {1, "brier", (0.04 + 0.16 + 0.25) / 3},
      {0, "brier", (0.04 + 0.16 + 0.25) / 3},
      // Bins of P(1): {0.4, 0.5} mean 0.45 observed 0.5, {0.8} observed 1: (2 * 0.05 + 0.2) / 3.
      {1, "ece", 0.1},
  };
  // Class -1 carries the measures over all classes; the overall Brier score sums squared errors
  // over both classes per row, so the y 0 row with (0.6, 0.4) gives 0.16 + 0.16 = 0.32.
  for (const auto& C : Cases) {
    const StatisticsRow* Row = Find(R, C.Cls, C.Measure);
    ASSERT_NE(Row, nullptr) << C.Measure;
    EXPECT_NEAR(Row->value, C.Value, 1e-15) << C.Cls << " " << C.Measure;
    EXPECT_EQ(Row->n, 3) << "the row without probabilities takes no part";
    EXPECT_LE(Row->low, Row->value + 1e-12) << C.Measure;
    EXPECT_GE(Row->high, Row->value - 1e-12) << C.Measure;
  }
  EXPECT_EQ(R.front().measure, "log_loss");
  EXPECT_EQ(R.front().label, "all");
}

TEST(Calibration, LogLossNormalisesThenClips) {
  const struct {
    std::vector<double> P;
    double Loss;
    const char* Catches;
  } Cases[] = {
      {{0.2, 0.6}, -std::log(0.75), "divided by their sum first"},
      {{1.0, 0.0}, -std::log(1e-15), "a zero clipped to 1e-15"},
      {{0.0, 1.0}, -std::log(1 - 1e-15), "a one clipped below 1"},
      {{kMissing, 0.5}, -std::log(1.0), "a missing probability counts as 0 among given ones"},
  };
  // With y 1, the pair 0.2 and 0.6 becomes 0.25 and 0.75; in the last case the missing value
  // counts as 0, so 0.5 becomes 1 and the loss is 0.
  for (const auto& C : Cases) {
    const PredictionTable T = ProbabilityTable(2, {{1, {1}, {C.P}}});
    const std::vector<StatisticsRow> R = calibrationStatisticsRows(T, 0, {}, 10);
    const StatisticsRow* Row = Find(R, -1, "log_loss");
    ASSERT_NE(Row, nullptr);
    EXPECT_NEAR(Row->value, C.Loss, 1e-12) << C.Catches;
  }
}

TEST(Calibration, StatisticsTableGainsTheRowsInPlace) {
  BootstrapSettings Few;
  Few.resamples = 100;
  const std::vector<StatisticsRow> R = statisticsRows(Small(), 0, Few);
  std::vector<std::string> Names;
  for (const StatisticsRow& Row : R) Names.push_back(std::to_string(Row.cls) + ":" + Row.measure);
  auto at = [&](const std::string& N) { return std::find(Names.begin(), Names.end(), N) - Names.begin(); };
  EXPECT_EQ(at("-1:log_loss"), at("-1:coverage") + 1);
  EXPECT_EQ(at("-1:brier"), at("-1:log_loss") + 1);
  EXPECT_EQ(at("0:brier"), at("0:support") + 1);
  EXPECT_EQ(at("0:ece"), at("0:brier") + 1);
  EXPECT_EQ(at("1:ece"), static_cast<long>(Names.size()) - 1);

  // Without probabilities the table is as before.
  PredictionTable Plain = Small();
  Plain.probabilities.assign(1, {});
  for (const StatisticsRow& Row : statisticsRows(Plain, 0, Few))
    EXPECT_TRUE(Row.measure != "brier" && Row.measure != "ece" && Row.measure != "log_loss") << Row.measure;
}

}  // namespace

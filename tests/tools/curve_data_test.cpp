// The curves as the plot receives them: the same points as the results library's curves, and
// the readout's sensitivity, specificity and precision worked out by hand.
#include <gtest/gtest.h>

#include "curve_data.h"
#include "errors.h"
#include "roc_curve.h"
#include "table_readers.h"

namespace {

// Class 1 against the rest. Scores: 0.9 (class 1), 0.8 twice (class 0 and class 1, a tie),
// -0.6 (class 1, predicted 0), -0.7 (class 0, predicted 0): 3 positives, 2 negatives.
const char* kTable =
    "#Classes 2\n"
    "1 1 1 0.9\n"
    "2 0 1 0.8\n"
    "3 1 1 0.8\n"
    "4 0 0 0.7\n"
    "5 1 0 0.6\n";

results::PredictionTable Table() { return results::readTaggedText("t.txt", kTable); }

}  // namespace

TEST(CurveData, PrecisionRecallPointsTitleAndReadoutByHand) {
  const molview::CurvePlotData D = tools::curvePlotData(Table(), 0, 1, tools::CurveKind::PrecisionRecall);
  // AP = 1/3 * 1 + 1/3 * 2/3 + 1/3 * 3/4 + 0 * 3/5 = 29/36.
  EXPECT_EQ(D.title, "Precision-recall class 1, model 1 (AP 0.8056)");
  EXPECT_EQ(D.shortTitle, "PR class 1 (AP 0.8056)");
  EXPECT_FALSE(D.diagonal);
  struct {
    double Recall, Precision, Threshold, Specificity;
  } Expected[] = {
      {1.0 / 3, 1, 0.9, 1},
      {2.0 / 3, 2.0 / 3, 0.8, 0.5},
      {1, 0.75, -0.6, 0.5},
      {1, 0.6, -0.7, 0},
  };
  ASSERT_EQ(D.points.size(), std::size(Expected));
  for (std::size_t K = 0; K < D.points.size(); ++K) {
    SCOPED_TRACE(K);
    const molview::CurvePlotPoint& P = D.points[K];
    EXPECT_DOUBLE_EQ(P.x, Expected[K].Recall);
    EXPECT_DOUBLE_EQ(P.y, Expected[K].Precision);
    EXPECT_DOUBLE_EQ(P.threshold, Expected[K].Threshold);
    EXPECT_DOUBLE_EQ(P.sensitivity, Expected[K].Recall);
    EXPECT_NEAR(P.specificity, Expected[K].Specificity, 1e-12);
    EXPECT_DOUBLE_EQ(P.precision, Expected[K].Precision);
  }
}

TEST(CurveData, RocKeepsTheRocFilesPointsWithTheDiagonalAndArea) {
  const results::PredictionTable T = Table();
  const results::RocCurve Roc = results::rocCurve(T, 0, 1);
  const molview::CurvePlotData D = tools::curvePlotData(T, 0, 1, tools::CurveKind::Roc);
  EXPECT_TRUE(D.diagonal);
  // Pairs: 0.9 beats both negatives, 0.8 beats -0.7 and ties with 0.8 (half), -0.6 beats -0.7:
  // 4.5 of 6, the area under the drawn points (roc_auc_score gives 0.75).
  EXPECT_EQ(D.title, "ROC class 1, model 1 (area 0.75)");
  EXPECT_EQ(D.shortTitle, "ROC class 1 (area 0.75)");
  ASSERT_EQ(D.points.size(), Roc.points.size());
  for (std::size_t K = 0; K < D.points.size(); ++K) {
    SCOPED_TRACE(K);
    const results::RocPoint& R = Roc.points[K];
    EXPECT_EQ(D.points[K].x, R.falsePositiveRate);
    EXPECT_EQ(D.points[K].y, R.truePositiveRate);
    EXPECT_EQ(D.points[K].threshold, R.threshold);
    EXPECT_DOUBLE_EQ(D.points[K].specificity, 1 - R.falsePositiveRate);
    // Precision from the counts: TP = tpr * 3, FP = fpr * 2.
    const double Tp = R.truePositiveRate * 3, Fp = R.falsePositiveRate * 2;
    EXPECT_DOUBLE_EQ(D.points[K].precision, Tp + Fp > 0 ? Tp / (Tp + Fp) : 1.0);
  }
}

// Names given, the titles use them in place of the numbers; both curves of one ranking agree.
TEST(CurveData, TitlesNameTheClassAndModelWhenGiven) {
  const tools::CurveNames Names{"active", "rf_pred"};
  const tools::CurvePlots Both = tools::curvePlots(Table(), 0, 1, Names);
  EXPECT_EQ(Both.roc.title, "ROC active, rf_pred (area 0.75)");
  EXPECT_EQ(Both.roc.shortTitle, "ROC active (area 0.75)");
  EXPECT_EQ(Both.precisionRecall.title, "Precision-recall active, rf_pred (AP 0.8056)");
  EXPECT_EQ(Both.precisionRecall.shortTitle, "PR active (AP 0.8056)");
  EXPECT_EQ(tools::curvePlotData(Table(), 0, 1, tools::CurveKind::Roc, Names).title, Both.roc.title);
  EXPECT_EQ(tools::curvePlots(Table(), 0, 1).roc.title, "ROC class 1, model 1 (area 0.75)");
}

TEST(CurveData, ClassOutsideTheTableIsAnError) {
  EXPECT_THROW(tools::curvePlotData(Table(), 0, 2, tools::CurveKind::Roc), results::Error);
  EXPECT_THROW(tools::curvePlotData(Table(), 1, 0, tools::CurveKind::PrecisionRecall), results::Error);
}

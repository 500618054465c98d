/*
 * Checks the per-class and overall measures that TClsStats derives from a confusion matrix whose
 * rows are experimental and whose columns are predicted classes. The tests use worked examples,
 * zero and out-of-range guards, and counts large enough to overflow 32-bit products. WithMatrix
 * sets the matrix directly, and the printed report is checked to show it transposed, with one row
 * per predicted class.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "numtext.h"
#include "unitclsstats.h"

namespace {

TClsStats WithMatrix(const TAofPop& M) {
  TClsStats S;
  S.Confusion = M;
  return S;
}

// Class 0 has TP 50, FN 5, FP 3 and TN 42, so MCC is (50*42 - 3*5) over the root of the column 0,
// row 0, row 1 and column 1 sums, F is 100/108, and balanced accuracy is (50/55 + 42/45)/2.
TEST(ClsStats, TwoClassWorkedExample) {
  const TClsStats S = WithMatrix({{50, 5}, {3, 42}});
  EXPECT_DOUBLE_EQ(S.Recall(0), 50.0 / 55);
  EXPECT_DOUBLE_EQ(S.Precision(0), 50.0 / 53);
  EXPECT_EQ(FormatGeneral(S.FMeasure(0)), "0.925925925925926");
  EXPECT_EQ(FormatGeneral(S.MCC(0)), "0.839714386613524");
  EXPECT_EQ(FormatGeneral(S.MCC(1)), "0.839714386613524");
  EXPECT_DOUBLE_EQ(S.MCC(0), 2085 / std::sqrt(53.0 * 55 * 45 * 47));
  EXPECT_EQ(FormatGeneral(S.Accuracy()), "0.92");
  EXPECT_EQ(FormatGeneral(S.BalancedAccuracy()), "0.921212121212121");
}

TEST(ClsStats, ThreeClassMccCountsOnlyTheOtherDiagonalAsTrueNegatives) {
  const TClsStats S = WithMatrix({{10, 2, 1}, {3, 8, 4}, {0, 5, 12}});
  // TP 10, TN 8+12 = 20, FP 3, FN 3. One-vs-rest would take TN = 29 and give 0.699...
  EXPECT_DOUBLE_EQ(S.MCC(0), 191.0 / 299);
}

TEST(ClsStats, MatrixReportRowsArePredictedClasses) {
  EXPECT_EQ(WithMatrix({{50, 5}, {3, 42}}).Confusions(),
            (std::vector<std::string>{"------", "      CONFUSION MATRIX", "       |      0      1",
                                      "-------+--------------", "      0|     50      3",
                                      "      1|      5     42"}));
  // Columns are seven characters wide and right-aligned; an entry of eight digits widens its
  // column instead of being cut.
  EXPECT_EQ(WithMatrix({{12345678}}).Confusions().back(), "      0|12345678") << "wide entries are not cut";
  TClsStats Empty;
  Empty.InitConfusion(2);
  EXPECT_EQ(Empty.Confusions().back(), "      1|      0      0");
}

TEST(ClsStats, GuardsYieldZero) {
  // All entries zero: every measure 0.
  TClsStats Z;
  Z.InitConfusion(3);
  for (int I = 0; I < 3; ++I) {
    EXPECT_EQ(Z.Recall(I), 0);
    EXPECT_EQ(Z.Precision(I), 0);
    EXPECT_EQ(Z.FMeasure(I), 0);
    EXPECT_EQ(Z.MCC(I), 0);
  }
  EXPECT_EQ(Z.Accuracy(), 0);
  EXPECT_EQ(Z.BalancedAccuracy(), 0);

  // Class 1 has compounds but is never predicted.
  const TClsStats Never = WithMatrix({{5, 0}, {4, 0}});
  EXPECT_EQ(Never.Recall(1), 0);
  EXPECT_EQ(Never.Precision(1), 0);
  EXPECT_EQ(Never.FMeasure(1), 0);
  EXPECT_EQ(Never.MCC(1), 0);

  // One class: MCC 0, accuracy 1.
  const TClsStats One = WithMatrix({{7}});
  EXPECT_EQ(One.MCC(0), 0);
  EXPECT_EQ(One.Accuracy(), 1);
  // Four heading lines plus one matrix row.
  EXPECT_EQ(One.Confusions().size(), 5u);

  // A class without compounds still counts in the divisor of the balanced accuracy.
  EXPECT_DOUBLE_EQ(WithMatrix({{4, 0, 0}, {0, 4, 0}, {0, 0, 0}}).BalancedAccuracy(), 2.0 / 3);

  // Outside the classes.
  EXPECT_EQ(One.Recall(1), 0);
  EXPECT_EQ(One.MCC(-1), 0);
}

TEST(ClsStats, LargeCountsDoNotOverflow) {
  // 32-bit products of these counts would wrap and leave -1..1.
  const TClsStats S = WithMatrix({{900000, 100000}, {200000, 800000}});
  const double Expected = (900000.0 * 800000 - 200000.0 * 100000) /
                          std::sqrt(1100000.0 * 1000000 * 900000 * 1000000);
  EXPECT_DOUBLE_EQ(S.MCC(0), Expected);
  EXPECT_GE(S.MCC(0), -1);
  EXPECT_LE(S.MCC(0), 1);
}

}  // namespace

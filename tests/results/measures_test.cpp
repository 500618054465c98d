#include <gtest/gtest.h>

#include <cmath>

#include "measures.h"
#include "number_text.h"

namespace {

using namespace results;

ConfusionMatrix WithMatrix(const ConfusionCounts& M) { return ConfusionMatrix(M); }

TEST(Measures, TwoClassWorkedExample) {
  const ConfusionMatrix S = WithMatrix({{50, 5}, {3, 42}});
  EXPECT_DOUBLE_EQ(S.recall(0), 50.0 / 55);
  EXPECT_DOUBLE_EQ(S.precision(0), 50.0 / 53);
  EXPECT_EQ(formatGeneral(S.fMeasure(0)), "0.925925925925926");
  EXPECT_EQ(formatGeneral(S.mcc(0)), "0.839714386613524");
  EXPECT_EQ(formatGeneral(S.mcc(1)), "0.839714386613524");
  EXPECT_DOUBLE_EQ(S.mcc(0), 2085 / std::sqrt(53.0 * 55 * 45 * 47));
  EXPECT_EQ(formatGeneral(S.accuracy()), "0.92");
  EXPECT_EQ(formatGeneral(S.balancedAccuracy()), "0.921212121212121");
}

TEST(Measures, ThreeClassMccCountsOnlyTheOtherDiagonalAsTrueNegatives) {
  const ConfusionMatrix S = WithMatrix({{10, 2, 1}, {3, 8, 4}, {0, 5, 12}});
  // TP 10, TN 8+12 = 20, FP 3, FN 3. One-vs-rest would take TN = 29 and give 0.699...
  EXPECT_DOUBLE_EQ(S.mcc(0), 191.0 / 299);
}

TEST(Measures, MatrixReportRowsArePredictedClasses) {
  EXPECT_EQ(WithMatrix({{50, 5}, {3, 42}}).reportLines(),
            (std::vector<std::string>{"------", "      CONFUSION MATRIX", "       |      0      1",
                                      "-------+--------------", "      0|     50      3",
                                      "      1|      5     42"}));
  EXPECT_EQ(WithMatrix({{12345678}}).reportLines().back(), "      0|12345678") << "wide entries are not cut";
  const ConfusionMatrix Empty(2);
  EXPECT_EQ(Empty.reportLines().back(), "      1|      0      0");
}

TEST(Measures, GuardsYieldZero) {
  // All entries zero: every measure 0.
  const ConfusionMatrix Z(3);
  for (int I = 0; I < 3; ++I) {
    EXPECT_EQ(Z.recall(I), 0);
    EXPECT_EQ(Z.precision(I), 0);
    EXPECT_EQ(Z.fMeasure(I), 0);
    EXPECT_EQ(Z.mcc(I), 0);
  }
  EXPECT_EQ(Z.accuracy(), 0);
  EXPECT_EQ(Z.balancedAccuracy(), 0);

  // Class 1 has compounds but is never predicted.
  const ConfusionMatrix Never = WithMatrix({{5, 0}, {4, 0}});
  EXPECT_EQ(Never.recall(1), 0);
  EXPECT_EQ(Never.precision(1), 0);
  EXPECT_EQ(Never.fMeasure(1), 0);
  EXPECT_EQ(Never.mcc(1), 0);

  // One class: MCC 0, accuracy 1.
  const ConfusionMatrix One = WithMatrix({{7}});
  EXPECT_EQ(One.mcc(0), 0);
  EXPECT_EQ(One.accuracy(), 1);
  EXPECT_EQ(One.reportLines().size(), 5u);

  // A class without compounds still counts in the divisor of the balanced accuracy.
  EXPECT_DOUBLE_EQ(WithMatrix({{4, 0, 0}, {0, 4, 0}, {0, 0, 0}}).balancedAccuracy(), 2.0 / 3);

  // Outside the classes.
  EXPECT_EQ(One.recall(1), 0);
  EXPECT_EQ(One.mcc(-1), 0);
}

TEST(Measures, LargeCountsDoNotOverflow) {
  // 32-bit products of these counts would wrap and leave -1..1.
  const ConfusionMatrix S = WithMatrix({{900000, 100000}, {200000, 800000}});
  const double Expected =
      (900000.0 * 800000 - 200000.0 * 100000) / std::sqrt(1100000.0 * 1000000 * 900000 * 1000000);
  EXPECT_DOUBLE_EQ(S.mcc(0), Expected);
  EXPECT_GE(S.mcc(0), -1);
  EXPECT_LE(S.mcc(0), 1);
}

}  // namespace

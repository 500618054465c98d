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

TEST(Measures, ThreeClassMccIsOneAgainstTheRest) {
  const ConfusionMatrix S = WithMatrix({{10, 2, 1}, {3, 8, 4}, {0, 5, 12}});
  // Class 0: TP 10, FN 2+1, FP 3+0, TN 45-16 = 29 (every compound neither of 0 nor predicted 0;
  // the other classes' diagonal alone, 20, is not one-vs-rest): (290 - 9) / sqrt(13*13*32*32).
  EXPECT_DOUBLE_EQ(S.mcc(0), 281.0 / 416);
  // Class 1: TP 8, FN 7, FP 7, TN 23: (184 - 49) / (15 * 30) = 0.3.
  EXPECT_DOUBLE_EQ(S.mcc(1), 0.3);
}

TEST(Measures, MeansOverTheClassesOfTheMatrix) {
  // counts[e][p]; class 2 is only predicted (once): rows 6 6 0, columns 7 4 1, N 12, diagonal 8.
  // Recall 5/6 1/2 0, precision 5/7 3/4 0, F 10/13 3/5 0.
  const ConfusionMatrix S = WithMatrix({{5, 1, 0}, {2, 3, 1}, {0, 0, 0}});
  EXPECT_DOUBLE_EQ(S.balancedAccuracy(), 2.0 / 3) << "a class without compounds is no class of the mean";
  EXPECT_DOUBLE_EQ(S.macroPrecision(), 41.0 / 84) << "a class only predicted is one of the macro classes";
  EXPECT_DOUBLE_EQ(S.macroRecall(), 4.0 / 9);
  EXPECT_DOUBLE_EQ(S.macroFMeasure(), 89.0 / 195) << "the mean of the F-measures, not F of the means";
  EXPECT_DOUBLE_EQ(S.weightedFMeasure(), 89.0 / 130);
  // (8*12 - (6*7 + 6*4)) / sqrt((144 - 72) * (144 - 49 - 16 - 1)).
  EXPECT_DOUBLE_EQ(S.multiclassMcc(), 30 / std::sqrt(72.0 * 78));
  // A class with neither compounds nor predictions is in no mean.
  const ConfusionMatrix Wider = WithMatrix({{5, 1, 0, 0}, {2, 3, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
  EXPECT_FALSE(Wider.present(3));
  EXPECT_DOUBLE_EQ(Wider.macroPrecision(), S.macroPrecision());
  EXPECT_DOUBLE_EQ(Wider.macroFMeasure(), S.macroFMeasure());
  EXPECT_DOUBLE_EQ(Wider.balancedAccuracy(), S.balancedAccuracy());
  EXPECT_DOUBLE_EQ(Wider.multiclassMcc(), S.multiclassMcc());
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
  EXPECT_EQ(Z.macroPrecision(), 0);
  EXPECT_EQ(Z.weightedFMeasure(), 0);
  EXPECT_EQ(Z.multiclassMcc(), 0);

  // Class 1 has compounds but is never predicted.
  const ConfusionMatrix Never = WithMatrix({{5, 0}, {4, 0}});
  EXPECT_EQ(Never.recall(1), 0);
  EXPECT_EQ(Never.precision(1), 0);
  EXPECT_EQ(Never.fMeasure(1), 0);
  EXPECT_EQ(Never.mcc(1), 0);

  // One class: MCC 0, accuracy 1.
  const ConfusionMatrix One = WithMatrix({{7}});
  EXPECT_EQ(One.mcc(0), 0);
  EXPECT_EQ(One.multiclassMcc(), 0);
  EXPECT_EQ(One.accuracy(), 1);
  EXPECT_EQ(One.reportLines().size(), 5u);

  // A class without compounds is left out of the balanced accuracy, as balanced_accuracy_score
  // leaves it out: two perfectly recalled classes give 1, not 2/3.
  EXPECT_DOUBLE_EQ(WithMatrix({{4, 0, 0}, {0, 4, 0}, {0, 0, 0}}).balancedAccuracy(), 1);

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

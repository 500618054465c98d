/*
 * Checks averagePrecision on rankings worked out by hand, and precisionRecallCurve on a small
 * tagged table opened through AnalysisSession. Compounds with tied scores enter the ranking as a
 * single step, and each rise in recall is weighted by the precision reached at that step. The
 * curve test compares every point's recall, precision and threshold, as well as the curve's own
 * average precision.
 */
#include <gtest/gtest.h>

#include "analysis_session.h"
#include "precision_recall.h"

namespace {

using namespace results;

struct ApCase {
  const char* name;
  std::vector<RankedScore> ranked;  // highest score first
  double expected;                  // worked out by hand
  const char* catches;
};

// In all_tied both compounds enter together, reaching recall 1 at precision 1/2, which gives 0.5.
// In last_is_positive the first step adds no recall and the second raises it from 0 to 1 at
// precision 1/2, which also gives 0.5.
const ApCase kApCases[] = {
    {"no_compounds", {}, 0.0, "an empty ranking divides by zero"},
    {"no_positive", {{0.9, false}, {0.2, false}}, 0.0, "a class without compounds gives nan or 1"},
    {"perfect", {{0.9, true}, {0.8, true}, {0.1, false}}, 1.0, "precision not taken at each step"},
    {"all_tied", {{0.5, true}, {0.5, false}}, 0.5, "a tie split into two steps gives 1"},
    // Steps: R 1/3 P 1; R 2/3 P 2/3 (0.8 tie enters together); R 2/3 P 1/2; R 1 P 3/5.
    {"tie_inside",
     {{0.9, true}, {0.8, false}, {0.8, true}, {0.5, false}, {0.3, true}},
     1.0 / 3 + 2.0 / 9 + 0.2,
     "the tie at 0.8 counted compound by compound"},
    {"last_is_positive", {{0.9, false}, {0.1, true}}, 0.5, "recall steps weighted by the previous precision"},
};

class AveragePrecision : public testing::TestWithParam<ApCase> {};

TEST_P(AveragePrecision, MatchesHandWorkedValue) {
  const ApCase& c = GetParam();
  EXPECT_NEAR(averagePrecision(c.ranked), c.expected, 1e-15) << c.catches;
}

// Test names are taken from each case's name field, so every name must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AveragePrecision, testing::ValuesIn(kApCases),
                         [](const testing::TestParamInfo<ApCase>& i) { return std::string(i.param.name); });

TEST(PrecisionRecallCurve, FromATableWithTheRocScores) {
  // (exp, pred, confidence); class 1 ranks .9P .8P .7N .6P -.55N -.7P -.9N.
  AnalysisSession s;
  // Rows read as id, experimental, predicted and confidence. A row predicting class 0 gives class
  // 1 its negated confidence, which is why row 5 scores -0.55.
  s.openText("x.txt",
             "#Classes 2\n"
             "1 1 1 0.9\n2 1 1 0.8\n3 0 1 0.7\n4 1 1 0.6\n5 0 0 0.55\n6 1 0 0.7\n7 0 0 0.9\n",
             TableFormat::Tagged);
  const PrCurve curve = precisionRecallCurve(s.table(), 0, 1);
  // No two class-1 scores tie here, so there is one point per compound.
  ASSERT_EQ(curve.points.size(), 7u);
  const double expected[][3] = {{0.25, 1, 0.9},    {0.5, 1, 0.8},      {0.5, 2.0 / 3, 0.7},
                                {0.75, 0.75, 0.6}, {0.75, 0.6, -0.55}, {1, 4.0 / 6, -0.7},
                                {1, 4.0 / 7, -0.9}};
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_DOUBLE_EQ(curve.points[i].recall, expected[i][0]) << i;
    EXPECT_DOUBLE_EQ(curve.points[i].precision, expected[i][1]) << i;
    EXPECT_DOUBLE_EQ(curve.points[i].threshold, expected[i][2]) << i;
  }
  // The increments are 0.25 at precision 1 twice, 0.25 at precision 0.75 (threshold 0.6) and 0.25
  // at precision 4/6 (threshold -0.7). Steps that add no positive add nothing.
  EXPECT_DOUBLE_EQ(curve.averagePrecision, 0.25 + 0.25 + 0.25 * 0.75 + 0.25 * 4.0 / 6);
}

TEST(PrecisionRecallCurve, CompoundsWithoutPredictionTakeNoPart) {
  AnalysisSession s;
  // Compound 3 has no prediction ("?" confidence 0): it must not count as a positive.
  s.openText("x.txt", "#Classes 2\n#Predictions 1\n1 1 1 0.9\n2 0 1 0.6\n3 1 ? 0.8\n", TableFormat::Tagged);
  // With compound 3 left out, the remaining positive ranks above the negative, so the average
  // precision is exactly 1.
  EXPECT_DOUBLE_EQ(precisionRecallCurve(s.table(), 0, 1).averagePrecision, 1.0);
}

}  // namespace

// The paired comparison of two models. Expected values are worked out by hand in the comments.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "analysis_session.h"
#include "comparison.h"
#include "compound_selection.h"

namespace {

using namespace results;

struct McNemarCase {
  std::int64_t n10, n01;
  double expected;
  const char* how;
};

TEST(McNemar, ExactTwoSidedPValues) {
  const McNemarCase cases[] = {
      {0, 0, 1, "no discordant pair: 1 by definition"},
      {1, 0, 1, "2 * C(1,0) / 2 = 1"},
      {0, 1, 1, "symmetric"},
      {5, 1, 0.21875, "2 * (1 + 6) / 64 = 7/32"},
      {1, 5, 0.21875, "symmetric"},
      // 2 * sum_{i<=10} C(40, i) / 2^40 = 305311533 / 137438953472, summed in exact integers.
      {30, 10, 305311533.0 / 137438953472.0, "exact big-number sum"},
      {3, 3, 1, "2 * (1 + 6 + 15 + 20) / 64 = 84/64, capped at 1"},
  };
  for (const McNemarCase& c : cases)
    EXPECT_NEAR(mcnemarExactP(c.n10, c.n01), c.expected, 1e-14 * std::max(1.0, c.expected)) << c.how;
}

TEST(McNemar, LargeCountsStayFinite) {
  // n = 100,000: 2^-n underflows and C(n, i) overflows a double; the sum of exact integers
  // 2 * sum_{i<=49900} C(100000, i) / 2^100000 is 0.5291572940801932, computed once with Python's integers
  // (the lgamma of the largest term leaves a relative error near 1e-11).
  const double p = mcnemarExactP(50100, 49900);
  EXPECT_NEAR(p, 0.5291572940801932, 1e-9);
  EXPECT_DOUBLE_EQ(p, mcnemarExactP(49900, 50100));
  EXPECT_EQ(mcnemarExactP(60000, 40000), 0) << "far below the smallest double";
  // Either side of n = 1000, where the sum switches from 2^-n upwards to the log of the largest
  // term (exact values from Python's integers).
  EXPECT_NEAR(mcnemarExactP(520, 480), 0.21744829320414094, 1e-13);
  EXPECT_NEAR(mcnemarExactP(520, 481), 0.22970881468650606, 1e-11);
  EXPECT_EQ(mcnemarExactP(100000, 100000), 1);
}

// (id, experimental, model 1, model 2, confidences); compound 7 lacks model 1's prediction and
// compound 8 model 2's.
const char* kPair =
    "#Classes 2\n#Predictions 2\n"
    "1 0 0 0 0.9 0.9\n"  // both right
    "2 1 1 1 0.9 0.9\n"  // both right
    "3 0 0 1 0.9 0.9\n"  // only 1
    "4 1 1 0 0.9 0.9\n"  // only 1
    "5 0 1 0 0.9 0.9\n"  // only 2
    "6 0 1 1 0.9 0.9\n"  // both wrong
    "7 0 ? 0 0 0.9\n"
    "8 1 1 ? 0.9 0\n";

TEST(ModelComparison, CountsDifferencesAndLines) {
  // Compared 6: n11 2, n10 2, n01 1, n00 1; p = 2 * (1 + 3) / 8, capped at 1.
  // Accuracy 4/6 - 3/6 = 1/6. Balanced: model 1 recalls 2/4 of class 0 and 2/2 of class 1
  // (3/4), model 2 recalls 2/4 and 1/2 (1/2): 1/4.
  AnalysisSession s;
  s.openText("x.txt", kPair, TableFormat::Tagged);
  const ModelComparison c = compareModels(s.table(), 0, 1, {.resamples = 500});
  EXPECT_EQ(c.compared, 6);
  EXPECT_EQ(c.leftOut, 2);
  EXPECT_EQ(c.cells[0], (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(c.cells[1], (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(c.cells[2], (std::vector<std::int32_t>{4}));
  EXPECT_EQ(c.cells[3], (std::vector<std::int32_t>{5}));
  EXPECT_EQ(c.mcnemarP, 1);
  EXPECT_DOUBLE_EQ(c.accuracyDifference, 1.0 / 6);
  EXPECT_DOUBLE_EQ(c.balancedAccuracyDifference, 0.25);
  EXPECT_LE(c.accuracyInterval.low, c.accuracyDifference);
  EXPECT_GE(c.accuracyInterval.high, c.accuracyDifference);
  EXPECT_LT(c.accuracyInterval.low, 0) << "six compounds cannot tell the models apart";

  const std::vector<std::string> lines = comparisonLines(c);
  ASSERT_EQ(lines.size(), 9u);
  const std::vector<std::string> head(lines.begin(), lines.begin() + 7);
  EXPECT_EQ(head, (std::vector<std::string>{"Compared: model 1 vs model 2",
                                            "Compounds: 6 (left out: 2 without a prediction from both)",
                                            "Both right: 2", "Only model 1 right: 2", "Only model 2 right: 1",
                                            "Both wrong: 1", "McNemar exact p: 1"}));
  const std::string number = "-?[0-9.e+-]+";
  EXPECT_TRUE(
      std::regex_match(lines[7], std::regex("Accuracy difference \\(1 - 2\\): 0\\.166666666666667 \\[" +
                                            number + ", " + number + "\\]")))
      << lines[7];
  EXPECT_TRUE(std::regex_match(lines[8], std::regex("Balanced accuracy difference \\(1 - 2\\): 0\\.25 \\[" +
                                                    number + ", " + number + "\\]")))
      << lines[8];

  // Swapped: the differences change sign and the cells of "only" swap.
  const ModelComparison r = compareModels(s.table(), 1, 0, {.resamples = 500});
  EXPECT_EQ(r.cells[1], c.cells[2]);
  EXPECT_DOUBLE_EQ(r.accuracyDifference, -1.0 / 6);
  EXPECT_NEAR(r.accuracyInterval.low, -c.accuracyInterval.high, 1e-12);
}

TEST(ModelComparison, SameSeedSameIntervalsWhateverTheThreads) {
  AnalysisSession s;
  std::string t = "#Classes 3\n#Predictions 2\n";
  for (int i = 0; i < 300; ++i)
    t += std::to_string(i + 1) + " " + std::to_string(i % 3) + " " +
         std::to_string((i * 7) % 10 < 7 ? i % 3 : 0) + " " + std::to_string((i * 3) % 10 < 6 ? i % 3 : 1) +
         " 0.5 0.5\n";
  s.openText("x.txt", t, TableFormat::Tagged);
  const auto lines = [&](int threads, std::uint64_t seed) {
    return comparisonLines(
        compareModels(s.table(), 0, 1, {.resamples = 400, .seed = seed, .threads = threads}));
  };
  EXPECT_EQ(lines(1, 3), lines(1, 3));
  EXPECT_EQ(lines(1, 3), lines(4, 3));
  EXPECT_NE(lines(1, 3), lines(1, 4));
}

// A thousand classes (as many as a table may have): the resamples count the codes that occur,
// not all classes cubed (eight gigabytes of counts).
TEST(ModelComparison, ManyClassesCountOnlyTheCodesThatOccur) {
  PredictionTable t;
  t.classCount = 1000;
  t.modelCount = 2;
  for (std::int32_t i = 0; i < 3000; ++i) {
    Compound c;
    c.id = i + 1;
    c.experimental = i % 1000;
    c.predicted.push_back(i % 1000);
    c.predicted.push_back(i % 3 == 0 ? (i + 1) % 1000 : i % 1000);
    c.confidence.assign(2, 1.0);
    t.compounds.push_back(c);
  }
  const ModelComparison c = compareModels(t, 0, 1, {.resamples = 50, .seed = 1, .threads = 1});
  EXPECT_EQ(c.compared, 3000);
  EXPECT_EQ(c.count(Agreement::BothRight), 2000);
  EXPECT_EQ(c.count(Agreement::OnlyFirstRight), 1000);
  EXPECT_DOUBLE_EQ(c.accuracyDifference, 1.0 / 3);
  EXPECT_LE(c.accuracyInterval.low, c.accuracyDifference);
  EXPECT_GE(c.accuracyInterval.high, c.accuracyDifference);
}

TEST(CompoundSelection, BrowsesItsCompoundsLikeACell) {
  CompoundSelection s({4, 9, 2});
  EXPECT_EQ(s.current(), 4);
  EXPECT_FALSE(s.previous()) << "no move before the first";
  EXPECT_FALSE(s.first()) << "already on the first";
  EXPECT_TRUE(s.next());
  EXPECT_EQ(s.current(), 9);
  EXPECT_TRUE(s.last());
  EXPECT_EQ(s.current(), 2);
  EXPECT_EQ(s.position(), 2);
  EXPECT_FALSE(s.next()) << "no move past the last";
  EXPECT_TRUE(s.previous());
  EXPECT_EQ(s.current(), 9);
  EXPECT_TRUE(s.first());
  EXPECT_EQ(s.current(), 4);

  CompoundSelection none;
  EXPECT_EQ(none.current(), -1);
  EXPECT_FALSE(none.next());
  EXPECT_FALSE(none.last());
}

TEST(ModelComparison, RejectsModelsOutsideTheTable) {
  AnalysisSession s;
  s.openText("x.txt", kPair, TableFormat::Tagged);
  EXPECT_THROW(compareModels(s.table(), 0, 2), IndexError);
  EXPECT_THROW(compareModels(s.table(), -1, 0), IndexError);
}

}  // namespace

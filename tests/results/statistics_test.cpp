// The statistics table, its intervals and the bootstrap machinery. Expected values are worked out
// by hand in the comments.
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis_session.h"
#include "bootstrap.h"
#include "measures.h"
#include "precision_recall.h"
#include "roc_curve.h"
#include "statistics.h"

namespace {

using namespace results;

const double kZ2 = kWilsonZ * kWilsonZ;

struct WilsonCase {
  const char* name;
  double k, n;
  double low, high;  // closed forms of the bounds
  const char* catches;
};

// The bounds written as (k + z^2/2 -+ z sqrt(k(n-k)/n + z^2/4)) / (n + z^2), the form with
// numerator and denominator multiplied by n. At k = 0 that is 0 and z^2 / (n + z^2).
const WilsonCase kWilsonCases[] = {
    {"none", 0, 0, 0, 1, "n = 0 divides by zero"},
    {"no_success", 0, 10, 0, kZ2 / (10 + kZ2), "the lower bound below 0 or the upper one at 0"},
    {"all_success", 10, 10, 10 / (10 + kZ2), 1, "the upper bound above 1"},
    {"none_of_seven", 0, 7, 0, kZ2 / (7 + kZ2), "a rounding residue above 0 in the lower bound"},
    {"seven_of_seven", 7, 7, 7 / (7 + kZ2), 1, "a rounding residue below 1 in the upper bound"},
    {"seven_of_ten", 7, 10, (7 + kZ2 / 2 - kWilsonZ * std::sqrt(2.1 + kZ2 / 4)) / (10 + kZ2),
     (7 + kZ2 / 2 + kWilsonZ * std::sqrt(2.1 + kZ2 / 4)) / (10 + kZ2), "the normal (Wald) interval instead"},
};

class Wilson : public testing::TestWithParam<WilsonCase> {};

TEST_P(Wilson, MatchesClosedForm) {
  const WilsonCase& c = GetParam();
  const Interval i = wilsonInterval(c.k, c.n);
  EXPECT_NEAR(i.low, c.low, 1e-14) << c.catches;
  EXPECT_NEAR(i.high, c.high, 1e-14) << c.catches;
  // Reports print the bounds as they are: no residue of rounding at the ends.
  if (c.low == 0) {
    EXPECT_EQ(i.low, 0.0) << c.catches;
  }
  if (c.high == 1) {
    EXPECT_EQ(i.high, 1.0) << c.catches;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Wilson, testing::ValuesIn(kWilsonCases),
                         [](const testing::TestParamInfo<WilsonCase>& i) {
                           return std::string(i.param.name);
                         });

TEST(Wilson, SevenOfTenAsPublished) {
  // The textbook 95 % Wilson interval of 7/10: 0.3968 to 0.8922.
  const Interval i = wilsonInterval(7, 10);
  EXPECT_NEAR(i.low, 0.3968, 5e-5);
  EXPECT_NEAR(i.high, 0.8922, 5e-5);
}

TEST(MoreMeasures, SpecificityNpvAndKappaOfWorkedExamples) {
  // Three classes, counts[e][p]: row sums 13 15 17, column sums 13 15 17, N 45, diagonal 30.
  // One against the rest, TN = N - TP - FP - FN. Class 0: TP 10, FP 3+0 = 3, FN 2+1 = 3, TN 29:
  // specificity = NPV = 29/32. Class 1: TP 8, FP 7, FN 7, TN 23: 23/30. Class 2: TP 12, FP 5,
  // FN 5, TN 23: 23/28.
  // Kappa: po = 30/45 = 1350/2025, pe = (13^2 + 15^2 + 17^2) / 45^2 = 683/2025,
  // (1350 - 683) / (2025 - 683) = 667/1342.
  const ConfusionMatrix three({{10, 2, 1}, {3, 8, 4}, {0, 5, 12}});
  const double specificity[] = {29.0 / 32, 23.0 / 30, 23.0 / 28};
  for (int c = 0; c < 3; ++c) {
    EXPECT_DOUBLE_EQ(three.specificity(c), specificity[c]) << c;
    EXPECT_DOUBLE_EQ(three.npv(c), specificity[c]) << c;
  }
  EXPECT_DOUBLE_EQ(three.kappa(), 667.0 / 1342);

  // Two classes, where FP and FN differ. Class 0: TP 50, TN 42, FP 3, FN 5: specificity 42/45,
  // NPV 42/47. Kappa: po = 0.92, pe = (55*53 + 45*47) / 100^2 = 0.503, 0.417 / 0.497.
  const ConfusionMatrix two({{50, 5}, {3, 42}});
  EXPECT_DOUBLE_EQ(two.specificity(0), 42.0 / 45);
  EXPECT_DOUBLE_EQ(two.npv(0), 42.0 / 47);
  EXPECT_DOUBLE_EQ(two.specificity(1), 50.0 / 55);
  EXPECT_DOUBLE_EQ(two.npv(1), 50.0 / 53);
  EXPECT_DOUBLE_EQ(two.kappa(), 417.0 / 497);
}

TEST(MoreMeasures, GuardsYieldZeroAndUndefinedKappaNan) {
  const ConfusionMatrix empty(3);
  EXPECT_TRUE(std::isnan(empty.kappa())) << "no compounds: no agreement to measure";
  EXPECT_EQ(empty.specificity(0), 0);
  EXPECT_EQ(empty.npv(0), 0);
  // One class only: chance agreement 1, kappa's denominator 0; cohen_kappa_score gives nan.
  EXPECT_TRUE(std::isnan(ConfusionMatrix(ConfusionCounts{{7}}).kappa()));
  EXPECT_TRUE(std::isnan(ConfusionMatrix(ConfusionCounts{{7, 0}, {0, 0}}).kappa()));
  // Every compound predicted as class 0: kappa 0 (no better than chance), class 1 never
  // predicted: TN of class 0 is 0 so its specificity is 0/(0+4).
  const ConfusionMatrix never({{5, 0}, {4, 0}});
  EXPECT_EQ(never.kappa(), 0);
  EXPECT_EQ(never.specificity(0), 0);
  EXPECT_EQ(never.specificity(5), 0);
}

struct PercentileCase {
  std::vector<double> sample;
  double q, expected;
};

TEST(Percentile, LinearInterpolationBetweenClosestRanks) {
  // h = (m - 1) q; x_floor(h) + frac(h) * (next - x_floor(h)). Input unsorted on purpose.
  const PercentileCase cases[] = {
      {{4, 1, 3, 2}, 0.025, 1.075},  // h = 0.075
      {{4, 1, 3, 2}, 0.975, 3.925},  // h = 2.925
      {{4, 1, 3, 2}, 0.5, 2.5},
      {{4, 1, 3, 2}, 0, 1},
      {{4, 1, 3, 2}, 1, 4},
      {{7}, 0.025, 7},
      {{}, 0.5, 0},
      {{10, 0, 20, 30, 40}, 0.025, 1},  // h = 0.1 between 0 and 10
  };
  for (const PercentileCase& c : cases) EXPECT_NEAR(percentile(c.sample, c.q), c.expected, 1e-12) << c.q;
}

TEST(Bootstrap, ResamplesAreMultiplicitiesFixedBySeedAndIndex) {
  std::vector<std::int32_t> a, b, c;
  drawResample(7, 3, 1000, a);
  drawResample(7, 3, 1000, b);
  drawResample(7, 4, 1000, c);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  long total = 0;
  for (std::int32_t v : a) total += v;
  EXPECT_EQ(total, 1000);
  // About 1/e of the items are not drawn.
  const long missing = std::count(a.begin(), a.end(), 0);
  EXPECT_GT(missing, 300);
  EXPECT_LT(missing, 440);
}

TEST(Bootstrap, GroupCountsAreTheSumsOfTheirItemsCounts) {
  ItemGroups groups;
  for (int i = 0; i < 1000; ++i) groups.groupOf.push_back((i * 7) % 13);
  groups.count = 13;
  std::vector<std::int32_t> items, grouped;
  drawResample(11, 5, 1000, items);
  drawResample(11, 5, 1000, grouped, &groups);
  std::vector<std::int32_t> summed(13, 0);
  for (std::size_t i = 0; i < items.size(); ++i)
    summed[static_cast<std::size_t>(groups.groupOf[i])] += items[i];
  EXPECT_EQ(grouped, summed);
}

TEST(Bootstrap, RowsComeBackInResampleOrderWhateverTheThreads) {
  const ResampleMeasure measure = [](const std::vector<std::int32_t>& counts, double* out) {
    out[0] = counts[0];
    out[1] = counts[1] * 10.0 + counts[2];
  };
  BootstrapSettings one{.resamples = 101, .seed = 9, .threads = 1};
  BootstrapSettings many = one;
  many.threads = 4;
  const std::vector<double> a = runResamples(one, 50, 2, measure), b = runResamples(many, 50, 2, measure);
  ASSERT_EQ(a.size(), 202u);
  EXPECT_EQ(a, b);
  std::vector<std::int32_t> counts;
  drawResample(9, 100, 50, counts);
  EXPECT_EQ(a[200], counts[0]) << "row 100 holds resample 100";
}

// A measure that fails on one resample fails the whole run, in the caller, on any thread count.
TEST(Bootstrap, WhatAMeasureThrowsArrivesAtTheCaller) {
  struct Case {
    const char* name;
    void (*raise)();
  } cases[] = {{"bad_alloc", [] { throw std::bad_alloc(); }},
               {"runtime_error", [] { throw std::runtime_error("measure"); }}};
  for (const Case& c : cases) {
    const ResampleMeasure measure = [&](const std::vector<std::int32_t>& counts, double* out) {
      out[0] = counts[0];
      if (counts[0] == 3) c.raise();  // some resamples draw item 0 three times
    };
    for (const int threads : {1, 4}) {
      std::string caught = "nothing";
      try {
        runResamples({.resamples = 200, .seed = 3, .threads = threads}, 20, 1, measure);
      } catch (const std::bad_alloc&) {
        caught = "bad_alloc";
      } catch (const std::runtime_error&) {
        caught = "runtime_error";
      }
      EXPECT_EQ(caught, c.name) << threads << " threads";
    }
  }
}

AnalysisSession Open(const std::string& text) {
  AnalysisSession s;
  s.openText("x.txt", text, TableFormat::Tagged);
  return s;
}

// (id, experimental, predicted, confidence); compound 7 has no prediction.
const char* kSmallTable =
    "#Classes 2\n"
    "1 0 0 0.9\n2 0 0 0.8\n3 0 1 0.7\n4 1 1 0.6\n5 1 0 0.55\n6 1 1 0.9\n7 1 ? 0\n8 1 1 0.7\n9 0 1 0.6\n";

TEST(StatisticsTable, ValuesAndCountsOfASmallTable) {
  // counts[e][p] over the 8 compounds with a prediction: e0 {2, 2}, e1 {1, 3}; accuracy 5/8.
  // Class 0: TP 2, TN 3, FP 1, FN 2. Class 1: TP 3, TN 2, FP 2, FN 1.
  // Balanced accuracy (2/4 + 3/4) / 2 = 5/8. Kappa: rows 4 4, columns 3 5, pe = 32/64, 1/4.
  // F0 = 2 (1/2)(2/3) / (7/6) = 4/7, F1 = 2 (3/4)(3/5) / (27/20) = 2/3; macro precision
  // (2/3 + 3/5) / 2 = 19/30, macro recall 5/8, macro and weighted F (supports 4 and 4) 13/21;
  // MCC0 = (2*3 - 1*2) / sqrt(3*4*4*5), and two classes' multiclass MCC is the same.
  // Class 0 ranks .9P .8P .55N {-.6 N P} {-.7 P N} -.9N: the negatives earn 2, 2.5 (half the
  // tie), 3.5 and 4 positives: ROC AUC 12/16. Average precision: R 1/4 P 1, R 1/2 P 1,
  // R 1/2, R 3/4 P 3/5, R 1 P 4/7: 1/2 + 3/20 + 1/7 = 111/140. Coverage 8 of 9.
  const AnalysisSession s = Open(kSmallTable);
  const std::vector<StatisticsRow> rows = statisticsRows(s.table(), 0, {.resamples = 200});
  struct Expected {
    int cls;
    const char* measure;
    double value;
    std::int64_t n;
  };
  const Expected expected[] = {
      {-1, "accuracy", 5.0 / 8, 8},
      {-1, "balanced_accuracy", 5.0 / 8, 8},
      {-1, "kappa", 0.25, 8},
      {-1, "macro_precision", 19.0 / 30, 8},
      {-1, "macro_recall", 5.0 / 8, 8},
      {-1, "macro_f_measure", 13.0 / 21, 8},
      {-1, "weighted_f_measure", 13.0 / 21, 8},
      {-1, "mcc", 4 / std::sqrt(240.0), 8},
      {-1, "coverage", 8.0 / 9, 9},
      {0, "recall", 0.5, 4},
      {0, "precision", 2.0 / 3, 3},
      {0, "specificity", 0.75, 4},
      {0, "npv", 0.6, 5},
      {0, "f_measure", 4.0 / 7, 8},
      {0, "mcc", 4 / std::sqrt(240.0), 8},
      {0, "roc_auc", 12.0 / 16, 8},
      {0, "pr_auc", 111.0 / 140, 8},
      {0, "support", 4, 8},
      {1, "recall", 0.75, 4},
      {1, "precision", 0.6, 5},
      {1, "specificity", 0.5, 4},
      {1, "npv", 2.0 / 3, 3},
  };
  ASSERT_EQ(rows.size(), 9u + 2 * 9);
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].measure);
    EXPECT_EQ(rows[i].model, 0);
    EXPECT_EQ(rows[i].cls, expected[i].cls);
    EXPECT_EQ(rows[i].label, expected[i].cls < 0 ? "all" : std::to_string(expected[i].cls))
        << "numbered classes";
    EXPECT_EQ(rows[i].measure, expected[i].measure);
    EXPECT_NEAR(rows[i].value, expected[i].value, 1e-15);
    EXPECT_EQ(rows[i].n, expected[i].n);
  }
  // Wilson rows: the interval of the count and its n (recall of class 0: 2 of 4; coverage: 8 of 9).
  const Interval recall = wilsonInterval(2, 4), coverage = wilsonInterval(8, 9);
  EXPECT_EQ(rows[9].low, recall.low);
  EXPECT_EQ(rows[9].high, recall.high);
  EXPECT_EQ(rows[8].low, coverage.low);
  EXPECT_EQ(rows[8].high, coverage.high);
  EXPECT_EQ(rows[17].low, 4) << "a count of the table is its own interval";
  EXPECT_EQ(rows[17].high, 4);
  EXPECT_EQ(statisticsHeader(), "model\tclass\tmeasure\tvalue\tlow\thigh\tn");
  EXPECT_EQ(statisticsLine(rows[0]), "1\tall\taccuracy\t0.625\t" + formatGeneral(rows[0].low) + "\t" +
                                         formatGeneral(rows[0].high) + "\t8");
  EXPECT_EQ(statisticsLine(rows[11]).substr(0, 24), "1\t0\tspecificity\t0.75\t0.3");
}

TEST(StatisticsTable, UndefinedValuesAreNanAndLeftOutOfTheIntervals) {
  // Model 1 predicts only class 0, for compounds of class 0 only (compound 4 has none): kappa's
  // chance agreement is 1, and the areas of both classes rank no class against a rest. Class 2
  // exists only as model 2's prediction. Model 2: class 1 has one compound, so most resamples
  // hold none of it and its areas are undefined there: the interval comes from the others.
  const AnalysisSession s = Open(
      "#Classes 3\n#Predictions 2\n"
      "1 0 0 0 0.9 0.9\n2 0 0 2 0.8 0.6\n3 0 0 0 0.7 0.8\n4 1 ? 1 0 0.7\n5 0 0 0 0.6 0.5\n");
  const std::vector<StatisticsRow> one = statisticsRows(s.table(), 0, {.resamples = 300});
  auto row = [](const std::vector<StatisticsRow>& rows, int cls, const std::string& measure) {
    for (const StatisticsRow& r : rows)
      if (r.cls == cls && r.measure == measure) return r;
    ADD_FAILURE() << "no row " << cls << " " << measure;
    return StatisticsRow{};
  };
  EXPECT_TRUE(std::isnan(row(one, -1, "kappa").value));
  EXPECT_TRUE(std::isnan(row(one, -1, "kappa").low)) << "undefined on every resample";
  for (int c = 0; c < 3; ++c)
    for (const char* m : {"roc_auc", "pr_auc"}) {
      SCOPED_TRACE(std::to_string(c) + m);
      EXPECT_TRUE(std::isnan(row(one, c, m).value));
      EXPECT_EQ(statisticsLine(row(one, c, m)), "1\t" + std::to_string(c) + "\t" + m + "\tnan\tnan\tnan\t4");
    }
  EXPECT_EQ(row(one, -1, "balanced_accuracy").value, 1);
  EXPECT_EQ(row(one, -1, "macro_precision").value, 1) << "class 1 is no class of model 1's compounds";
  EXPECT_EQ(row(one, -1, "coverage").value, 0.8);
  EXPECT_EQ(row(one, 0, "specificity").value, 0) << "zero_division=0";

  const std::vector<StatisticsRow> two = statisticsRows(s.table(), 1, {.resamples = 300});
  const StatisticsRow auc = row(two, 1, "roc_auc");
  EXPECT_FALSE(std::isnan(auc.value));
  EXPECT_FALSE(std::isnan(auc.low)) << "resamples without class 1 are left out, not taken as nan or 0";
  EXPECT_LE(auc.low, auc.high);
  EXPECT_GT(auc.low, 0.5) << "every resample that holds class 1 ranks it high";
}

TEST(StatisticsTable, ResidueNextToZeroAndOneIsZeroAndOne) {
  // Every compound wrong: recall, precision, specificity and NPV are 0 of n, whose Wilson lower
  // bound is a difference of two equal terms; every right: n of n.
  for (const char* table : {"#Classes 2\n1 0 1 0.9\n2 1 0 0.8\n3 0 1 0.7\n4 1 0 0.6\n5 0 1 0.6\n",
                            "#Classes 2\n1 0 0 0.9\n2 1 1 0.8\n3 0 0 0.7\n4 1 1 0.6\n5 0 0 0.6\n"}) {
    const AnalysisSession s = Open(table);
    for (const StatisticsRow& r : statisticsRows(s.table(), 0, {.resamples = 50})) {
      SCOPED_TRACE(statisticsLine(r));
      for (const double x : {r.value, r.low, r.high})
        if (!std::isnan(x)) {
          EXPECT_TRUE(x == 0 || x == 1 || (std::fabs(x) > 1e-12 && std::fabs(x - 1) > 1e-12));
        }
    }
  }
}

// A 3-class table of `copies` copies of 60 compounds; the model is right about 70 % of the time.
std::string GeneratedTable(int copies) {
  std::string t = "#Classes 3\n#Predictions 2\n";
  int id = 1;
  for (int copy = 0; copy < copies; ++copy)
    for (int i = 0; i < 60; ++i, ++id) {
      const int e = i % 3;
      const int p1 = (i * 7) % 10 < 7 ? e : (e + 1 + i % 2) % 3;
      const int p2 = (i * 3) % 10 < 6 ? e : (e + 1) % 3;
      t += std::to_string(id) + " " + std::to_string(e) + " " + std::to_string(p1) + " " +
           std::to_string(p2) + " 0." + std::to_string(50 + (i * 37) % 50) + " 0." +
           std::to_string(40 + (i * 13) % 60) + "\n";
    }
  return t;
}

std::vector<std::string> Lines(const std::vector<StatisticsRow>& rows) {
  std::vector<std::string> lines;
  for (const StatisticsRow& r : rows) lines.push_back(statisticsLine(r));
  return lines;
}

bool Bootstrapped(const std::string& m) {
  return m == "balanced_accuracy" || m == "kappa" || m == "macro_precision" || m == "macro_recall" ||
         m == "macro_f_measure" || m == "weighted_f_measure" || m == "f_measure" || m == "mcc" ||
         m == "roc_auc" || m == "pr_auc";
}

TEST(StatisticsTable, BootstrapIntervalsHoldTheValueAndNarrowAsTheTableGrows) {
  const AnalysisSession small = Open(GeneratedTable(2)), large = Open(GeneratedTable(20));
  const std::vector<StatisticsRow> a = statisticsRows(small.table(), 0), b = statisticsRows(large.table(), 0);
  ASSERT_EQ(a.size(), b.size());
  int bootstrapped = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(statisticsLine(a[i]));
    if (a[i].measure == "support") {
      EXPECT_EQ(b[i].value, 10 * a[i].value) << "a count grows with the copies";
      continue;
    }
    EXPECT_NEAR(a[i].value, b[i].value, 1e-12) << "copies change no value";
    EXPECT_LE(a[i].low, a[i].value);
    EXPECT_GE(a[i].high, a[i].value);
    EXPECT_LE(b[i].low, b[i].value);
    EXPECT_GE(b[i].high, b[i].value);
    EXPECT_LT(b[i].high - b[i].low, 0.6 * (a[i].high - a[i].low)) << "ten times the compounds";
    bootstrapped += Bootstrapped(a[i].measure);
  }
  EXPECT_EQ(bootstrapped, 7 + 4 * 3);
}

TEST(StatisticsTable, SameSeedSameTableWhateverTheThreads) {
  const AnalysisSession s = Open(GeneratedTable(3));
  const auto once = Lines(statisticsRows(s.table(), 1, {.resamples = 300, .seed = 5, .threads = 1}));
  EXPECT_EQ(once, Lines(statisticsRows(s.table(), 1, {.resamples = 300, .seed = 5, .threads = 1})));
  EXPECT_EQ(once, Lines(statisticsRows(s.table(), 1, {.resamples = 300, .seed = 5, .threads = 3})));
  const auto other = Lines(statisticsRows(s.table(), 1, {.resamples = 300, .seed = 6, .threads = 1}));
  int differ = 0;
  for (std::size_t i = 0; i < once.size(); ++i) differ += once[i] != other[i];
  EXPECT_GT(differ, 0) << "the seed changes the bootstrap intervals";
  // Only the bootstrap rows may change with the seed.
  const auto rows = statisticsRows(s.table(), 1, {.resamples = 300, .seed = 6, .threads = 1});
  for (std::size_t i = 0; i < once.size(); ++i)
    if (!Bootstrapped(rows[i].measure)) {
      EXPECT_EQ(once[i], other[i]);
    }
}

TEST(StatisticsTable, RejectsModelOutsideTheTable) {
  const AnalysisSession s = Open(kSmallTable);
  EXPECT_THROW(statisticsRows(s.table(), 1), IndexError);
  EXPECT_THROW(statisticsRows(s.table(), -1), IndexError);
  EXPECT_THROW(statisticsRows(PredictionTable{}, 0), IndexError);
}

// The areas under resample multiplicities agree with the curves on the table they describe.
TEST(WeightedAreas, MatchTheCurvesOfTheTableTheWeightsDescribe) {
  const AnalysisSession demo = Open(GeneratedTable(1));
  const PredictionTable& t = demo.table();
  for (int model = 0; model < t.modelCount; ++model) {
    std::vector<std::int32_t> members;
    for (std::size_t i = 0; i < t.compounds.size(); ++i) members.push_back(static_cast<std::int32_t>(i));
    // Weights 2 on every compound, 0 on every fifth: the same areas as the table with those
    // compounds removed and the others once.
    std::vector<std::int32_t> weights(members.size(), 2);
    PredictionTable reduced = t;
    reduced.compounds.clear();
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (i % 5 == 0)
        weights[i] = 0;
      else
        reduced.compounds.push_back(t.compounds[i]);
    }
    const std::vector<std::int32_t> ones(members.size(), 1);
    for (int c = 0; c < t.classCount; ++c) {
      const RankedClass ranked = rankClass(t, model, c, members);
      const WeightedAreas unit = weightedAreas(ranked, ones), weighted = weightedAreas(ranked, weights);
      EXPECT_NEAR(unit.rocArea, rocCurve(t, model, c).area, 1e-12);
      EXPECT_NEAR(unit.averagePrecision, averagePrecision(rankedScores(t, model, c)), 1e-12);
      EXPECT_NEAR(weighted.rocArea, rocCurve(reduced, model, c).area, 1e-12);
      EXPECT_NEAR(weighted.averagePrecision, averagePrecision(rankedScores(reduced, model, c)), 1e-12);
    }
  }
}

}  // namespace

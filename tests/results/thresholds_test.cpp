/*
 * Tests threshold analysis of one model's scores for one class. ThresholdScores gathers the
 * scores, counts true and false positives and negatives at any threshold, and builds 2×2 confusion
 * matrices from them. optimalThreshold picks the candidate that a criterion rates best.
 * thresholdedTable rewrites a table as that class against the rest at a chosen threshold, which
 * ModelView can then browse. BinaryTable and ProbabilityTable build the tables from literal rows.
 */
#include <gtest/gtest.h>

#include "class_labels.h"
#include "model_view.h"
#include "probability_tables.h"
#include "thresholds.h"

namespace {

using namespace results;

// Four actives and four inactives; 0.8 is shared by one of each, one compound gives no score.
// Counts by threshold (TP FP FN TN): 0.9: 1 0 3 4, 0.8: 2 1 2 3, 0.6: 3 1 1 3, 0.5: 3 2 1 2,
// 0.4: 3 3 1 1, 0.3: 4 3 0 1, 0.2: 4 4 0 0.
PredictionTable Worked() {
  // Rows are {experimental class, score}; kMissing marks the compound without a score.
  return BinaryTable({{1, 0.9}, {1, 0.8}, {0, 0.8}, {1, 0.6}, {0, 0.5}, {0, 0.4}, {1, 0.3}, {0, 0.2}, {1, kMissing}});
}

TEST(Thresholds, CountsAtAnyThreshold) {
  // Model 0 is scored for class 1, and the candidates are its distinct scores from highest to
  // lowest.
  const ThresholdScores S(Worked(), 0, 1);
  EXPECT_EQ(S.candidates(), (std::vector<double>{0.9, 0.8, 0.6, 0.5, 0.4, 0.3, 0.2}));
  EXPECT_EQ(S.positives(), 4) << "the compound without a score is in no count";
  EXPECT_EQ(S.negatives(), 4);
  const struct {
    double T;
    std::int64_t Tp, Fp, Fn, Tn;
    const char* Catches;
  } Cases[] = {
      {0.9, 1, 0, 3, 4, "a score equal to the threshold is predicted positive"},
      {0.8, 2, 1, 2, 3, "a tied score counts both compounds"},
      {0.65, 2, 1, 2, 3, "between candidates: the next one above"},
      {0.6, 3, 1, 1, 3, ""},
      {0.2, 4, 4, 0, 0, "the lowest score: every compound positive"},
      {0.0, 4, 4, 0, 0, "below every score"},
      {0.95, 0, 0, 4, 4, "above every score: none positive"},
  };
  for (const auto& C : Cases) {
    const ThresholdScores::Counts K = S.countsAt(C.T);
    EXPECT_EQ(K.truePositives, C.Tp) << C.T << " " << C.Catches;
    EXPECT_EQ(K.falsePositives, C.Fp) << C.T << " " << C.Catches;
    EXPECT_EQ(K.falseNegatives, C.Fn) << C.T << " " << C.Catches;
    EXPECT_EQ(K.trueNegatives, C.Tn) << C.T << " " << C.Catches;
  }
}

TEST(Thresholds, MatrixInTheTablesClassOrder) {
  const ThresholdScores S(Worked(), 0, 1);
  // counts[experimental][predicted]; positive class 1 as the binary table orders it.
  EXPECT_EQ(S.matrixAt(0.6, 1).counts(), (ConfusionCounts{{3, 1}, {1, 3}}));
  // At 0.5 the actives scoring at least 0.5 are 0.9, 0.8 and 0.6, and the inactives are 0.8 and
  // 0.5. Row 0 (inactives) is therefore TN 2, FP 2, and row 1 (actives) is FN 1, TP 3.
  EXPECT_EQ(S.matrixAt(0.5, 1).counts(), (ConfusionCounts{{2, 2}, {1, 3}}));
  // With 0 as the second argument the scored class takes index 0: actives {TP 3, FN 1}, inactives
  // {FP 2, TN 2}.
  EXPECT_EQ(S.matrixAt(0.5, 0).counts(), (ConfusionCounts{{3, 1}, {2, 2}})) << "class first, then the rest";
  // The measures are the matrix's: at 0.5, recall 3/4, precision 3/5, F1 2/3.
  const ConfusionMatrix M = S.matrixAt(0.5, 1);
  EXPECT_DOUBLE_EQ(M.recall(1), 0.75);
  EXPECT_DOUBLE_EQ(M.precision(1), 0.6);
  EXPECT_DOUBLE_EQ(criterionValue(M, 1, ThresholdCriterion::F1), 2.0 / 3);
  // Youden is recall minus the false positive rate: 3/4 − 2/4.
  EXPECT_DOUBLE_EQ(criterionValue(M, 1, ThresholdCriterion::Youden), 0.25);
  // Costs are {false positive, false negative}: at 0.5 that is 2·FP 2 + 3·FN 1 = 7.
  EXPECT_DOUBLE_EQ(criterionValue(M, 1, ThresholdCriterion::Cost, {2, 3}), 2 * 2 + 3 * 1);
}

TEST(Thresholds, OptimumOfEachCriterion) {
  const ThresholdScores S(Worked(), 0, 1);
  // Youden 0.25 .25 .5 .25 0 .25 0; F1 .4 4/7 .75 2/3 .6 8/11 2/3; MCC at 0.6: 8/16.
  const struct {
    ThresholdCriterion Criterion;
    Costs Cost;
    double T, Value;
    const char* Catches;
  } Cases[] = {
      {ThresholdCriterion::Youden, {}, 0.6, 0.5, ""},
      {ThresholdCriterion::F1, {}, 0.6, 0.75, ""},
      {ThresholdCriterion::Mcc, {}, 0.6, 0.5, ""},
      {ThresholdCriterion::BalancedAccuracy, {}, 0.6, 0.75, ""},
      {ThresholdCriterion::Cost, {1, 1}, 0.6, 2, "the least cost, not the largest"},
      {ThresholdCriterion::Cost, {1, 5}, 0.3, 3, "dear false negatives lower the threshold"},
      {ThresholdCriterion::Cost, {5, 1}, 0.9, 3, "dear false positives raise it"},
      {ThresholdCriterion::Cost, {2, 1}, 0.9, 3, "a tie (0.9 and 0.6 cost 3) goes to the larger threshold"},
      {ThresholdCriterion::Cost, {0, 0}, 0.9, 0, "all tied: the largest candidate"},
  };
  // At 0.6 (TP 3, FP 1, FN 1, TN 3) the MCC is (9 − 1)/16 and the balanced accuracy is (3/4 +
  // 3/4)/2.
  for (const auto& C : Cases) {
    const auto O = optimalThreshold(S, C.Criterion, C.Cost);
    ASSERT_TRUE(O.has_value());
    EXPECT_DOUBLE_EQ(O->threshold, C.T) << thresholdCriterionName(C.Criterion) << " " << C.Catches;
    EXPECT_DOUBLE_EQ(O->value, C.Value) << thresholdCriterionName(C.Criterion) << " " << C.Catches;
  }
  // With every score missing there are no candidates, so there is no optimum to return.
  const ThresholdScores None(BinaryTable({{1, kMissing}, {0, kMissing}}), 0, 1);
  EXPECT_TRUE(None.candidates().empty());
  EXPECT_FALSE(optimalThreshold(None, ThresholdCriterion::F1).has_value());
}

TEST(Thresholds, CriterionNames) {
  // Each name must map to a criterion and back to the same lowercase text.
  for (const char* Name : {"youden", "f1", "mcc", "balanced_accuracy", "cost"}) {
    const auto C = thresholdCriterionNamed(Name);
    ASSERT_TRUE(C.has_value()) << Name;
    EXPECT_EQ(thresholdCriterionName(*C), Name);
  }
  // Lookup is case-sensitive, and "accuracy" is not a criterion.
  EXPECT_FALSE(thresholdCriterionNamed("F1").has_value());
  EXPECT_FALSE(thresholdCriterionNamed("accuracy").has_value());
}

// Three classes, two models; model 2 gives no probabilities.
PredictionTable ThreeClasses() {
  // Rows are {experimental, predictions of models 1 and 2, probabilities of model 1}. A prediction
  // of 3, the class count, means none.
  return ProbabilityTable(3,
                          {
                              {0, {0, 0}, {{0.7, 0.2, 0.1}}},
                              {1, {1, 2}, {{0.3, 0.6, 0.1}}},
                              {2, {2, 3}, {{0.4, 0.1, 0.5}}},
                              {1, {0, 1}, {{0.5, 0.4, 0.1}}},
                              {2, {3, 0}, {{kMissing, kMissing, kMissing}}},
                          },
                          {"a", "b", "c"});
}

TEST(Thresholds, MulticlassIsTheClassAgainstTheRest) {
  const PredictionTable T = ThreeClasses();
  // P(a) 0.7 0.3 0.4 0.5; only the first is of a. At 0.4: TP 1, FP 2 (0.4, 0.5), TN 1.
  const ThresholdScores S(T, 0, 0);
  // P(a) at least 0.4 holds for 0.7 (class a) and for 0.4 and 0.5 (the rest), which gives TP 1, FP
  // 2, FN 0 and TN 1. The last compound has no score and is counted nowhere.
  EXPECT_EQ(S.matrixAt(0.4).counts(), (ConfusionCounts{{1, 0}, {2, 1}}));

  // Model 0, class 0 ("a") at 0.4: a becomes class 0, the rest class 1, and 2 means no prediction.
  const PredictionTable D = thresholdedTable(T, 0, 0, 0.4);
  EXPECT_EQ(D.classCount, 2);
  EXPECT_EQ(D.classLabels, (std::vector<std::string>{"a", "rest"}));
  std::vector<int> Exp, Model1, Model2;
  std::vector<double> Conf;
  for (const Compound& C : D.compounds) {
    Exp.push_back(C.experimental);
    Model1.push_back(C.predicted[0]);
    Model2.push_back(C.predicted[1]);
    Conf.push_back(C.confidence[0]);
  }
  EXPECT_EQ(Exp, (std::vector<int>{0, 1, 1, 1, 1}));
  EXPECT_EQ(Model1, (std::vector<int>{0, 1, 0, 0, 2})) << "decided by P(a) >= 0.4; no score, no prediction";
  // Model 2's predictions 0, 2, 3, 1, 0 map a to 0, b and c to 1, and its "none" (3) to the new
  // none (2).
  EXPECT_EQ(Model2, (std::vector<int>{0, 1, 2, 1, 0})) << "the other model's classes mapped, none kept";
  // Compound 2 has P(a) 0.3, below 0.4, so it is predicted "rest" with confidence 1 − 0.3.
  // Compound 3 has exactly 0.4, so it is predicted a.
  EXPECT_EQ(Conf, (std::vector<double>{0.7, 0.7, 0.4, 0.5, 0})) << "P(predicted): 1 - P(a) for the rest";
  // Indices 2 and 3 hold 0.3 and 0.7, which are compound 1's P(a) and 1 − P(a).
  EXPECT_EQ(D.probabilities[0][2], 0.3);
  EXPECT_EQ(D.probabilities[0][3], 0.7);
  // Model 2 had no probabilities, so none are made up for it.
  EXPECT_TRUE(D.probabilities[1].empty());
  // The table's matrix is the threshold's.
  EXPECT_EQ(ModelView(D, 0).confusionCounts(), S.matrixAt(0.4).counts());
}

TEST(Thresholds, BinaryTableKeepsItsClasses) {
  const PredictionTable T = Worked();
  const PredictionTable D = thresholdedTable(T, 0, 1, 0.6);
  EXPECT_EQ(D.classCount, 2);
  EXPECT_TRUE(D.classLabels.empty());
  std::vector<int> Pred;
  std::vector<double> Conf;
  for (const Compound& C : D.compounds) {
    Pred.push_back(C.predicted[0]);
    Conf.push_back(C.confidence[0]);
  }
  // At 0.6 the scores 0.9, 0.8, 0.8 and 0.6 give class 1 (one 0.8 belongs to an inactive), the
  // four lower ones give 0, and the missing score gives 2.
  EXPECT_EQ(Pred, (std::vector<int>{1, 1, 1, 1, 0, 0, 0, 0, 2}));
  EXPECT_EQ(Conf[4], 0.5);
  // The score 0.3 is P(1), so the compound predicted 0 has confidence 1 − 0.3.
  EXPECT_DOUBLE_EQ(Conf[6], 0.7) << "P(0) of a compound predicted 0";
  EXPECT_EQ(ModelView(D, 0).confusionCounts(), ThresholdScores(T, 0, 1).matrixAt(0.6, 1).counts());
  // The negative class as the scored one mirrors it: P(0) >= 0.4 is P(1) <= 0.6.
  const PredictionTable N = thresholdedTable(T, 0, 0, 0.4);
  // Compound 3 has score 0.6, so P(0) is 0.4 and reaches the threshold. Compound 2 has P(0) 0.2,
  // so it goes to class 1.
  EXPECT_EQ(N.compounds[3].predicted[0], 0) << "P(0) = 0.4 reaches the threshold";
  EXPECT_EQ(N.compounds[2].predicted[0], 1);
}

TEST(Thresholds, Refusals) {
  const PredictionTable T = ThreeClasses();
  // Model index 1 (model 2) has no probabilities. Model 2 is out of range for two models, and
  // classes 3 and −1 are outside 0..2.
  EXPECT_THROW(ThresholdScores(T, 1, 0), NoProbabilitiesError);
  EXPECT_THROW(thresholdedTable(T, 1, 0, 0.5), NoProbabilitiesError);
  EXPECT_THROW(ThresholdScores(T, 2, 0), IndexError);
  EXPECT_THROW(ThresholdScores(T, 0, 3), IndexError);
  EXPECT_THROW(ThresholdScores(T, 0, -1), IndexError);
  try {
    ThresholdScores(T, 1, 0);
  } catch (const NoProbabilitiesError& E) {
    // The message counts models from 1, so index 1 is named "Model 2".
    EXPECT_STREQ(E.what(), "Model 2 gives no probabilities");
  }
}

}  // namespace

/*
 * Analyzes one class against the rest through a threshold on its probability. ThresholdScores
 * sorts one model's scores for the class once and keeps cumulative positive and negative counts
 * for each distinct score, from the highest down. countsAt then answers any threshold with one
 * binary search, and matrixOf turns those counts into a 2 x 2 ConfusionMatrix. optimalThreshold
 * rates every candidate with criterionValue. thresholdedTable and decideAtThreshold rewrite a
 * PredictionTable into the decisions that a chosen threshold makes.
 */
#include "thresholds.h"

#include <algorithm>
#include <cmath>

#include "class_labels.h"
#include "radix_sort.h"

namespace results {

// Matches against thresholdCriterionName itself, so the two functions cannot disagree; the match
// is exact and case-sensitive.
std::optional<ThresholdCriterion> thresholdCriterionNamed(const std::string& name) {
  for (ThresholdCriterion c : {ThresholdCriterion::Youden, ThresholdCriterion::F1, ThresholdCriterion::Mcc,
                               ThresholdCriterion::BalancedAccuracy, ThresholdCriterion::Cost})
    if (thresholdCriterionName(c) == name) return c;
  return std::nullopt;
}

std::string thresholdCriterionName(ThresholdCriterion criterion) {
  switch (criterion) {
    case ThresholdCriterion::Youden: return "youden";
    case ThresholdCriterion::F1: return "f1";
    case ThresholdCriterion::Mcc: return "mcc";
    case ThresholdCriterion::BalancedAccuracy: return "balanced_accuracy";
    case ThresholdCriterion::Cost: return "cost";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

namespace {

// cls is checked against classCount, so it must be a real class and never the no-prediction value.
void checkScored(const PredictionTable& table, int model, int cls) {
  if (model < 0 || model >= table.modelCount) throw IndexError(model);
  if (cls < 0 || cls >= table.classCount) throw IndexError(cls);
  if (!table.hasProbabilities(model)) throw NoProbabilitiesError(model);
}

}  // namespace

ThresholdScores::ThresholdScores(const PredictionTable& table, int model, int cls) : model_(model), cls_(cls) {
  checkScored(table, model, cls);
  std::vector<KeyedIndex> items;
  items.reserve(table.compounds.size());
  for (std::size_t i = 0; i < table.compounds.size(); ++i) {
    const double p = table.probability(i, model, cls);
    // Compounds without a score are left out of every count.
    if (std::isnan(p)) continue;
    const bool positive = table.compounds[i].experimental == cls;
    items.push_back({ascendingKey(p), static_cast<std::int32_t>(i), positive ? 1 : 0});
  }
  stableSortByKey(items);
  // Highest first: one candidate per run of equal keys, counts cumulative down to it.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    // A new candidate opens when the key differs from that of the last candidate, and its counts
    // start from the totals of all higher scores. The two lines below then add each compound to
    // the totals and to the newest candidate. Example: scores 0.9 positive, 0.9 negative and 0.5
    // positive give candidates [0.9, 0.5], positivesFrom_ [1, 2] and negativesFrom_ [1, 1].
    if (thresholds_.empty() || it->key != ascendingKey(thresholds_.back())) {
      thresholds_.push_back(valueOfKey(it->key));
      positivesFrom_.push_back(positives_);
      negativesFrom_.push_back(negatives_);
    }
    (it->tag ? positives_ : negatives_) += 1;
    (it->tag ? positivesFrom_ : negativesFrom_).back() += 1;
  }
}

ThresholdScores::Counts ThresholdScores::countsAt(double t) const {
  // Candidates are highest first: those >= t form a prefix.
  const auto k = static_cast<std::size_t>(
      std::partition_point(thresholds_.begin(), thresholds_.end(), [t](double x) { return x >= t; }) -
      thresholds_.begin());
  // k is the number of candidates at or above t. With candidates [0.9, 0.5] and t = 0.7, k = 1, so
  // the compounds scored 0.9 are predicted cls. A t above every score, or a NaN t, gives k = 0,
  // and every compound is then a false negative or true negative, taken from the totals.
  Counts c;
  if (k > 0) {
    c.truePositives = positivesFrom_[k - 1];
    c.falsePositives = negativesFrom_[k - 1];
  }
  c.falseNegatives = positives_ - c.truePositives;
  c.trueNegatives = negatives_ - c.falsePositives;
  return c;
}

ConfusionMatrix ThresholdScores::matrixOf(const Counts& counts, int positiveIndex) {
  // Rows are experimental and columns predicted. positiveIndex 0 puts cls in row and column 0; any
  // other value puts it in 1. The counts are narrowed to 32 bits.
  const auto p = static_cast<std::size_t>(positiveIndex == 0 ? 0 : 1), n = 1 - p;
  ConfusionCounts m(2, std::vector<std::int32_t>(2, 0));
  m[p][p] = static_cast<std::int32_t>(counts.truePositives);
  m[p][n] = static_cast<std::int32_t>(counts.falseNegatives);
  m[n][p] = static_cast<std::int32_t>(counts.falsePositives);
  m[n][n] = static_cast<std::int32_t>(counts.trueNegatives);
  return ConfusionMatrix(std::move(m));
}

double criterionValue(const ConfusionMatrix& matrix, int positiveIndex, ThresholdCriterion criterion,
                      const Costs& costs) {
  switch (criterion) {
    case ThresholdCriterion::Youden:
      return matrix.recall(positiveIndex) + matrix.specificity(positiveIndex) - 1;
    case ThresholdCriterion::F1: return matrix.fMeasure(positiveIndex);
    case ThresholdCriterion::Mcc: return matrix.mcc(positiveIndex);
    case ThresholdCriterion::BalancedAccuracy: return matrix.balancedAccuracy();
    case ThresholdCriterion::Cost: {
      const ConfusionMatrix::ClassCounts k = matrix.classCounts(positiveIndex);
      // A weighted error count, where lower is better, unlike every other criterion.
      return costs.falsePositive * k.falsePositives + costs.falseNegative * k.falseNegatives;
    }
  }
  return 0;
}

std::optional<OptimalThreshold> optimalThreshold(const ThresholdScores& scores, ThresholdCriterion criterion,
                                                 const Costs& costs) {
  std::optional<OptimalThreshold> best;
  // Cost is minimized; every other criterion is maximized.
  const bool least = criterion == ThresholdCriterion::Cost;
  // Highest threshold first, replaced only by a strictly better one: ties keep the largest.
  for (const double t : scores.candidates()) {
    const double v = criterionValue(scores.matrixAt(t), 0, criterion, costs);
    // A NaN value skips that candidate, so a result exists only when some candidate gives a
    // number.
    if (std::isnan(v)) continue;
    if (!best || (least ? v < best->value : v > best->value)) best = OptimalThreshold{t, v};
  }
  return best;
}

void decideAtThreshold(const PredictionTable& table, int model, int cls, double t, PredictionTable& decided) {
  const auto m = static_cast<std::size_t>(model);
  // Two classes keep theirs; more become class 0 = cls, 1 = the rest. 2 is no prediction.
  const bool binary = table.classCount == 2;
  // A binary table keeps its own class numbers. Otherwise the mapped numbering is used, where 0 is
  // cls and 1 the rest.
  const int positive = binary ? cls : 0, negative = binary ? 1 - cls : 1;
  for (std::size_t i = 0; i < decided.compounds.size(); ++i) {
    Compound& c = decided.compounds[i];
    // Compound i of decided is decided from compound i of table, so table must have at least as
    // many compounds.
    const double p = table.probability(i, model, cls);
    if (std::isnan(p)) {
      c.predicted[m] = 2;
      c.confidence[m] = 0;
    } else if (p >= t) {
      c.predicted[m] = positive;
      c.confidence[m] = p;
    } else {
      // In a binary table the other class's own probability becomes the confidence when it exists;
      // otherwise the confidence is 1 - P(cls).
      const double q = binary ? table.probability(i, model, negative) : std::nan("");
      c.predicted[m] = negative;
      c.confidence[m] = std::isnan(q) ? 1 - p : q;
    }
  }
}

PredictionTable thresholdedTable(const PredictionTable& table, int model, int cls, double t) {
  checkScored(table, model, cls);
  // The copy keeps every other field; only the parts below are rewritten.
  PredictionTable out = table;
  if (table.classCount == 2) {
    decideAtThreshold(table, model, cls, t, out);
    return out;
  }
  // The class against the rest: class 0 is cls, class 1 the rest, 2 no prediction.
  const int none = table.classCount;
  // Values at or above the old class count, such as the no-prediction marker, become 2.
  auto mapped = [&](int k) { return k == cls ? 0 : k >= none ? 2 : 1; };
  out.classCount = 2;
  out.classLabels = {classLabel(table, cls), "rest"};
  out.positiveClass = 0;
  for (Compound& c : out.compounds) {
    c.experimental = mapped(c.experimental);
    for (std::size_t j = 0; j < c.predicted.size(); ++j) c.predicted[j] = mapped(c.predicted[j]);
  }
  // The original table is passed, and its class count is not 2, so the decision uses the mapped
  // numbering.
  decideAtThreshold(table, model, cls, t, out);
  for (std::size_t j = 0; j < out.probabilities.size(); ++j) {
    if (out.probabilities[j].empty()) continue;
    std::vector<double> two(2 * out.compounds.size());
    for (std::size_t i = 0; i < out.compounds.size(); ++i) {
      // Read from the original table, so every model with probabilities, and not only model, gets
      // [P(cls), 1 - P(cls)] per compound.
      const double p = table.probability(i, static_cast<int>(j), cls);
      two[2 * i] = p;
      two[2 * i + 1] = 1 - p;  // NaN stays NaN
    }
    out.probabilities[j] = std::move(two);
  }
  return out;
}

}  // namespace results

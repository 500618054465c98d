// One class against the rest at a threshold on its probability: the 2 x 2 matrix, its measures,
// and the threshold that is best by a criterion. The scores are sorted once; every threshold
// after that is a binary search into cumulative counts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "errors.h"
#include "measures.h"
#include "prediction_table.h"

namespace results {

// A model without probabilities asked for what only they give: "Model 2 gives no probabilities".
class NoProbabilitiesError : public Error {
public:
  explicit NoProbabilitiesError(int model)
      : Error("Model " + std::to_string(model + 1) + " gives no probabilities") {}
};

enum class ThresholdCriterion { Youden, F1, Mcc, BalancedAccuracy, Cost };

// "youden", "f1", "mcc", "balanced_accuracy", "cost"; none for any other text.
std::optional<ThresholdCriterion> thresholdCriterionNamed(const std::string& name);
std::string thresholdCriterionName(ThresholdCriterion criterion);

// The expected cost of a matrix: costFalsePositive * FP + costFalseNegative * FN.
struct Costs {
  double falsePositive = 1;
  double falseNegative = 1;
};

// The scores of one class: P(cls) under model for every compound that gives it (NaN: no score,
// and no part in any matrix below).
class ThresholdScores {
public:
  // IndexError for a model or class outside the table; NoProbabilitiesError when the model
  // gives none.
  ThresholdScores(const PredictionTable& table, int model, int cls);

  int model() const { return model_; }
  int cls() const { return cls_; }
  // The distinct scores, highest first: the candidate thresholds.
  const std::vector<double>& candidates() const { return thresholds_; }
  std::int64_t positives() const { return positives_; }  // scored compounds of cls
  std::int64_t negatives() const { return negatives_; }  // scored compounds of the other classes

  struct Counts {
    std::int64_t truePositives = 0, falsePositives = 0, falseNegatives = 0, trueNegatives = 0;
  };
  // Predicted cls when score >= t.
  Counts countsAt(double t) const;

  // The matrix at t in the order of `positiveIndex`: positiveIndex 0 gives rows and columns
  // (cls, rest), positiveIndex 1 gives (rest, cls). A binary table's own class order is
  // positiveIndex = cls.
  static ConfusionMatrix matrixOf(const Counts& counts, int positiveIndex);
  ConfusionMatrix matrixAt(double t, int positiveIndex = 0) const { return matrixOf(countsAt(t), positiveIndex); }

private:
  int model_ = 0, cls_ = 0;
  std::vector<double> thresholds_;
  // [k]: scored positives (negatives) with score >= thresholds_[k].
  std::vector<std::int64_t> positivesFrom_, negativesFrom_;
  std::int64_t positives_ = 0, negatives_ = 0;
};

// The criterion of a 2 x 2 matrix of one class (at positiveIndex) against the rest: Youden's
// J = recall + specificity - 1, F1 and MCC of the class, balanced accuracy, or the expected cost.
double criterionValue(const ConfusionMatrix& matrix, int positiveIndex, ThresholdCriterion criterion,
                      const Costs& costs = {});

struct OptimalThreshold {
  double threshold = 0;
  double value = 0;  // the criterion there
};
// The candidate with the largest criterion (the least cost); ties go to the largest threshold.
// None when no compound has a score.
std::optional<OptimalThreshold> optimalThreshold(const ThresholdScores& scores, ThresholdCriterion criterion,
                                                 const Costs& costs = {});

// The table as the threshold decides it. A binary table keeps its classes, and model's
// prediction becomes cls when P(cls) >= t, else the other class, with P(predicted) as the
// confidence. A table of more classes becomes the two classes (label of cls, "rest"): every
// model's predictions and experimental classes mapped onto them, model's decided by the
// threshold, probabilities [P(cls), 1 - P(cls)]. A compound without P(cls) has no prediction
// of model. IndexError and NoProbabilitiesError as ThresholdScores.
PredictionTable thresholdedTable(const PredictionTable& table, int model, int cls, double t);

// Model's predictions and confidences in `decided` as thresholdedTable decides them at t from
// the probabilities of `table` (the same compounds, or the same table): the step a moved
// threshold repeats, with nothing else of `decided` touched.
void decideAtThreshold(const PredictionTable& table, int model, int cls, double t, PredictionTable& decided);

}  // namespace results

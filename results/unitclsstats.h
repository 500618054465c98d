// Confusion matrix of the current model and its quality measures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Confusion[e][p]: compounds of experimental class e that the current model predicts as p.
using TAofPop = std::vector<std::vector<std::int32_t>>;

class TClsStats {
public:
  TClsStats() = default;

  // The class whose per-class report was printed last; -1 = none. The window resets it to -1
  // whenever it clears the grid, so the next report of any class prints again.
  std::int32_t FExpOld = -1;
  // [experimental][predicted], NCls rows of NCls entries. Compounds without a prediction of the
  // current model are in no entry.
  TAofPop Confusion;

  // NCls rows of NCls zeros.
  void InitConfusion(int NCls);
  int NCls() const { return static_cast<int>(Confusion.size()); }

  // The matrix report: rows are the predicted classes, columns the experimental classes,
  // every number right-aligned in 7 characters.
  std::vector<std::string> Confusions() const;

  // Every measure is 0 when its denominator is 0 (or the class is outside 0..NCls-1).
  double Recall(int I) const;     // Confusion[I][I] / row sum of I
  double Precision(int I) const;  // Confusion[I][I] / column sum of I
  double FMeasure(int I) const;   // 2RP / (R + P)
  // (TP*TN - FP*FN) / sqrt((TP+FP)(TP+FN)(TN+FP)(TN+FN)) where TN counts only the other
  // classes' diagonal: with three or more classes this is not the one-vs-rest MCC.
  double MCC(int I) const;
  double Accuracy() const;          // diagonal / all entries
  double BalancedAccuracy() const;  // mean recall over every class, empty classes included
};

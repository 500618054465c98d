/*
 * Holds the current model's confusion matrix, derives per-class and overall measures from it, and
 * prints it as a fixed-width text report. Every measure reads only Confusion, so the matrix must
 * be sized by InitConfusion and filled before any measure is asked for.
 */
#include "unitclsstats.h"

#include <cmath>

#include "numtext.h"

// A zero or negative count gives an empty matrix.
void TClsStats::InitConfusion(int NCls) {
  Confusion.assign(static_cast<std::size_t>(NCls > 0 ? NCls : 0),
                   std::vector<std::int32_t>(static_cast<std::size_t>(NCls > 0 ? NCls : 0), 0));
}

std::vector<std::string> TClsStats::Confusions() const {
  const int N = NCls();
  std::vector<std::string> L;
  // Four fixed lines (two titles, the header and the rule) plus one line per class.
  L.reserve(static_cast<std::size_t>(N) + 4);
  L.emplace_back("------");
  L.emplace_back("      CONFUSION MATRIX");
  std::string Head = "       |";
  std::string Rule = "-------+";
  for (int J = 0; J < N; ++J) {
    Head += FormatInt7(J);
    Rule += "-------";
  }
  L.push_back(Head);
  L.push_back(Rule);
  // Rows are the predicted classes: the matrix is printed transposed.
  for (int I = 0; I < N; ++I) {
    std::string Row = FormatInt7(I) + "|";
    for (int J = 0; J < N; ++J) Row += FormatInt7(Confusion[J][I]);
    L.push_back(Row);
  }
  return L;
}

namespace {
// Sums in double: counts of several classes together can pass 2^31.
double RowSum(const TAofPop& C, int I) {
  double S = 0;
  for (std::int32_t V : C[I]) S += V;
  return S;
}
double ColSum(const TAofPop& C, int I) {
  double S = 0;
  for (const auto& Row : C) S += Row[I];
  return S;
}
}  // namespace

double TClsStats::Recall(int I) const {
  if (I < 0 || I >= NCls()) return 0;
  const double Row = RowSum(Confusion, I);
  return Row > 0 ? Confusion[I][I] / Row : 0;
}

double TClsStats::Precision(int I) const {
  if (I < 0 || I >= NCls()) return 0;
  const double Col = ColSum(Confusion, I);
  return Col > 0 ? Confusion[I][I] / Col : 0;
}

double TClsStats::FMeasure(int I) const {
  const double R = Recall(I);
  const double P = Precision(I);
  return P + R > 0 ? 2 * R * P / (P + R) : 0;
}

double TClsStats::MCC(int I) const {
  if (I < 0 || I >= NCls()) return 0;
  const int N = NCls();
  const double TP = Confusion[I][I];
  double TN = 0, FP = 0, FN = 0;
  for (int J = 0; J < N; ++J) {
    if (J == I) continue;
    TN += Confusion[J][J];  // only the other classes' hits: not one-vs-rest
    FP += Confusion[J][I];
    FN += Confusion[I][J];
  }
  const double A = TP + FP, B = TP + FN, C = TN + FP, D = TN + FN;
  // An empty margin would zero the denominator, so the result is 0 instead.
  if (A <= 0 || B <= 0 || C <= 0 || D <= 0) return 0;
  return (TP * TN - FP * FN) / std::sqrt(A * B * C * D);
}

double TClsStats::Accuracy() const {
  double Diag = 0, All = 0;
  for (int I = 0; I < NCls(); ++I) {
    Diag += Confusion[I][I];
    All += RowSum(Confusion, I);
  }
  // Compounds without a prediction are in no entry, so they count in neither Diag nor All.
  return All > 0 ? Diag / All : 0;
}

double TClsStats::BalancedAccuracy() const {
  const int N = NCls();
  if (N <= 0) return 0;
  double S = 0;
  for (int I = 0; I < N; ++I) S += Recall(I);
  return S / N;
}

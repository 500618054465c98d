// ROC analysis of one class against the rest.
#include <algorithm>

#include "errors.h"
#include "numtext.h"
#include "unitclstbl.h"

namespace results {
std::vector<std::string> rocCsvLines(const RocCurve& curve) {
  std::vector<std::string> lines;
  lines.reserve(curve.points.size() + 1);
  lines.emplace_back("\"1-Specificity\";\"Selectivity\";\"Threshold\"");
  for (const RocPoint& p : curve.points)
    lines.push_back(FormatGeneral(p.falsePositiveRate) + ";" + FormatGeneral(p.truePositiveRate) + ";" +
                    FormatGeneral(p.threshold));
  return lines;
}
}  // namespace results

double TClsTbl::ROC(int Cls, std::vector<std::string>& SLROC) const {
  const results::RocCurve Curve = RocCurveOf(Cls);
  for (std::string& L : results::rocCsvLines(Curve)) SLROC.push_back(std::move(L));
  return Curve.area;
}

results::RocCurve TClsTbl::RocCurveOf(int Cls) const {
  if (Cls < 0 || Cls >= FNCls) throw EListError(Cls);
  if (Count() == 0) throw EListError(0);
  const std::size_t M = static_cast<std::size_t>(FPredID);

  // Score: the confidence when the model predicts Cls, its negation otherwise, so compounds
  // predicted as Cls rank first (surest first), then the least sure of the other classes.
  // Compounds without a prediction take no part at all: counted in TP or FP but not in TPFN
  // they would push the sensitivity above 1.
  struct TRanked {
    double Score;
    bool InCls;
  };
  std::vector<TRanked> Ranked;
  Ranked.reserve(FRecs.size());
  std::int32_t TPFN = 0;
  for (const TClsData& R : FRecs) {
    const std::int32_t P = R.Preds[M];
    if (P >= FNCls) continue;
    const bool InCls = R.Exp == Cls;
    TPFN += InCls;
    Ranked.push_back({P == Cls ? R.Confidence[M] : -R.Confidence[M], InCls});
  }
  std::sort(Ranked.begin(), Ranked.end(),
            [](const TRanked& A, const TRanked& B) { return A.Score > B.Score; });

  results::RocCurve Curve;
  Curve.cls = Cls;
  std::vector<results::RocPoint>& Pts = Curve.points;
  const std::int32_t N = static_cast<std::int32_t>(Ranked.size());
  std::int32_t TP = 0, FP = 0;
  double SE = 0, SP = 0, SPTmp = 1, ROCAUC = 0;
  double Thrd = N > 0 ? Ranked[0].Score : 0.0;
  Pts.push_back({0, 0, Thrd});
  for (const TRanked& R : Ranked) {
    // A point only where the score strictly drops: compounds of one score enter together, so
    // a tie between the class and the rest earns no credit.
    if (R.Score < Thrd) {
      const std::int32_t FN = TPFN - TP;
      const std::int32_t TN = N - TP - FP - FN;
      if (TN + FP > 0) SP = static_cast<double>(TN) / (TN + FP);
      // Staircase: the previous, lower sensitivity over the whole step of 1-SP.
      ROCAUC += SE * ((1 - SP) - SPTmp);
      SPTmp = 1 - SP;
      if (TPFN > 0) SE = static_cast<double>(TP) / TPFN;
      Pts.push_back({1 - SP, SE, Thrd});
      Thrd = R.Score;
    }
    if (R.InCls)
      ++TP;
    else
      ++FP;
  }
  ROCAUC += SE * (1 - SPTmp);
  Pts.push_back({1, 1, Thrd});
  Curve.area = ROCAUC;
  return Curve;
}

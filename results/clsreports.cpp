#include "clsreports.h"

#include <cmath>

#include "errors.h"
#include "numtext.h"
#include "textfile.h"

namespace {
const char* const kRule26 = "--------------------------";

// A path as a field of the tagged table: quoted when the reader would otherwise split it or
// lose it (blanks, control characters, a leading quote, or nothing at all).
std::string TableField(const std::string& S) {
  bool Plain = !S.empty() && S.front() != '"';
  for (char C : S)
    if (static_cast<unsigned char>(C) <= 32) Plain = false;
  if (Plain) return S;
  std::string Q = "\"";
  for (char C : S) {
    Q += C;
    if (C == '"') Q += '"';
  }
  return Q + "\"";
}
}  // namespace

std::string FolderOf(const std::string& Path) {
  const std::size_t Slash = Path.find_last_of('/');
  return Slash == std::string::npos ? std::string() : Path.substr(0, Slash + 1);
}

std::string RocFileName(const std::string& SDFFlenme, int Cls) {
  return FolderOf(SDFFlenme) + "ROC" + std::to_string(Cls) + ".csv";
}

std::string VoteFileName(const std::string& SDFFlenme) { return FolderOf(SDFFlenme) + "Vote.txt"; }

void ShowGeneralStats(TLineSink& M, const TClsTbl& ClsTbl) {
  M.Add(kRule26);
  M.Add("Accuracy: " + FormatGeneral(ClsTbl.ClsStat.Accuracy()));
  M.Add("Balanced Accuracy: " + FormatGeneral(ClsTbl.ClsStat.BalancedAccuracy()));
}

void ShowCellsStats(TLineSink& M, TClsTbl& ClsTbl) {
  const int E = ClsTbl.FCurrE;
  if (E == ClsTbl.ClsStat.FExpOld) return;
  // No class to report on (nothing read, or a column that is no class): nothing to do.
  if (ClsTbl.Count() == 0 || E < 0 || E >= ClsTbl.NCls()) return;
  const TClsStats& S = ClsTbl.ClsStat;
  const std::string Cls = std::to_string(E);
  M.Add(kRule26);
  M.Add("Recall(" + Cls + ")=" + FormatGeneral(S.Recall(E)));
  M.Add("Precision(" + Cls + ")=" + FormatGeneral(S.Precision(E)));
  M.Add("F-measure(" + Cls + ")=" + FormatGeneral(S.FMeasure(E)));
  M.Add("MCC(" + Cls + ")=" + FormatGeneral(S.MCC(E)));
  std::vector<std::string> L;
  const double AUC = ClsTbl.ROC(E, L);
  M.Add("ROC AUC(" + Cls + ")=" + FormatGeneral(AUC));
  const std::string F = RocFileName(ClsTbl.FSDFFlenme, E);
  M.Add("ROC Curve saved in file: " + F);
  SaveLinesAtomic(F, L);
  ClsTbl.ClsStat.FExpOld = E;
}

void MajorityVote(TLineSink& M, const TClsTbl& ClsTbl) {
  const int NCls = ClsTbl.NCls();
  const int NPred = ClsTbl.NPred();
  std::vector<bool> Ticked(static_cast<std::size_t>(NPred));
  for (int J = 0; J < NPred; ++J) Ticked[J] = ClsTbl.GetWeightVal(J) >= 1.0;

  std::vector<std::string> L;
  L.reserve(static_cast<std::size_t>(ClsTbl.Count()) + 4);
  L.push_back("#SDF " + TableField(ClsTbl.FSDFFlenme));
  L.push_back("#Classes " + std::to_string(NCls));
  L.emplace_back("#Predictions 1");
  L.emplace_back("#Weights 1");
  std::vector<double> Voting(static_cast<std::size_t>(NCls));
  for (int I = 0; I < ClsTbl.Count(); ++I) {
    const TClsData& R = *ClsTbl.Items(I);
    std::fill(Voting.begin(), Voting.end(), 0.0);
    for (int J = 0; J < NPred; ++J)
      if (Ticked[J] && R.Preds[J] < NCls) Voting[R.Preds[J]] += R.Confidence[J];
    // ">=": on equal sums the higher class wins, and with no votes at all the last class.
    double VMax = Voting[0], VTot = 0;
    int Winner = 0;
    for (int J = 0; J < NCls; ++J) {
      if (Voting[J] >= VMax) {
        VMax = Voting[J];
        Winner = J;
      }
      VTot += Voting[J];
    }
    // Confidences near the double limit overflow the sums (inf / inf); "nan" or "inf" would make
    // a vote file that cannot be read back, so an undefined share counts as a zero total does.
    double V = VTot != 0 ? VMax / VTot : 0;
    if (!std::isfinite(V)) V = 0;
    L.push_back(std::to_string(R.ID) + " " + std::to_string(R.Exp) + " " + std::to_string(Winner) +
                " " + FormatGeneral(V, 5));
  }
  const std::string F = VoteFileName(ClsTbl.FSDFFlenme);
  M.Add("*********Vote!*********");
  M.Add("Please check the results, opening the file: " + F);
  SaveLinesAtomic(F, L);
}

// Reader of the tagged prediction table.
#include <algorithm>

#include "errors.h"
#include "numtext.h"
#include "readers.h"
#include "textfile.h"
#include "unitclstbl.h"

void TClsTbl::ReadTxt(const std::string& Nme) {
  Clear();
  const TTextFile File(Nme);
  ReadTxtBuf(Nme, File.Text());
}

void TClsTbl::ReadTxtBuf(const std::string& Nme, std::string_view Text) {
  Clear();
  try {
    FSDFFlenme = DefaultSdfFile(Nme);
    // Sized from the line count, but a file of blank lines must not reserve gigabytes: beyond
    // the cap the list grows as records come.
    FRecs.reserve(std::min<std::size_t>(
        static_cast<std::size_t>(std::count(Text.begin(), Text.end(), '\n')) + 1, std::size_t{1} << 20));
    bool HaveClasses = false, HaveData = false;
    TLineReader Lines(Text);
    TFieldSplitter F;
    std::string_view Line;
    while (Lines.Next(Line)) {
      // Nothing beyond the confidences or the weights is ever read.
      F.Split(Line, 0,
              std::max<std::size_t>(2 * static_cast<std::size_t>(FNPred) + 2, FWeights.size() + 1));
      if (F.Count() == 0) continue;
      const long long LineNo = Lines.LineNo();
      const std::string_view Tag = F[0];
      if (Tag == "#SDF") {
        FSDFFlenme = std::string(F[1]);
      } else if (Tag == "#Classes") {
        const std::int32_t N = IntInRange(F[1], 1, kMaxClasses, "number of classes", LineNo);
        // Records already read were checked and translated with the old count.
        if (HaveData) throw ETableFormatError(LineNo, "\"#Classes\" after the first data line");
        FNCls = N;
        SetLngthClsPrds();
        HaveClasses = true;
      } else if (Tag == "#Predictions") {
        const std::int32_t N = IntInRange(F[1], 1, kMaxModels, "number of models", LineNo);
        if (HaveData) throw ETableFormatError(LineNo, "\"#Predictions\" after the first data line");
        FNPred = N;
        SetLengthWeight(N);
      } else if (Tag == "#Weights") {
        for (std::size_t I = 1; I < F.Count() && I - 1 < FWeights.size(); ++I)
          FWeights[I - 1] = StrToFloat(F[I]);
      } else {
        TClsData R;
        R.ID = StrToInt(F[0]);
        if (!HaveClasses) throw ETableFormatError(LineNo, "data line before \"#Classes\"");
        R.Exp = IntInRange(F[1], 0, FNCls - 1, "experimental class", LineNo);
        const std::size_t M = static_cast<std::size_t>(FNPred);
        R.Preds.resize(M);
        for (std::size_t J = 0; J < M; ++J) {
          const std::string_view P = F[J + 2];
          if (P == "?") {
            R.Preds[J] = FNCls;
          } else {
            R.Preds[J] = StrToInt(P);
            if (R.Preds[J] < 0 || R.Preds[J] > FNCls)
              throw ETableFormatError(LineNo, "prediction " + Quoted(P) + " of model " +
                                                  std::to_string(J + 1) + " is not in 0.." +
                                                  std::to_string(FNCls) + " or \"?\"");
          }
        }
        R.Confidence.assign(M, 1.0);
        if (F.Count() >= 2 * M + 2)
          for (std::size_t J = 0; J < M; ++J) R.Confidence[J] = StrToFloat(F[J + 2 + M]);
        for (std::size_t J = 0; J < M; ++J)
          if (R.Preds[J] == FNCls) R.Confidence[J] = 0.0;
        FRecs.push_back(std::move(R));
        FOrder.push_back(static_cast<std::int32_t>(FRecs.size() - 1));
        HaveData = true;
      }
    }
    SortOn(0);
    FillClsPrds();
  } catch (...) {
    // Never leave a half-read table behind: a later click must find it empty and consistent.
    Clear();
    throw;
  }
}

// Everything a user can do with a table once it is read: model switching, the cell index and
// the cursor, every measure and report, the ROC curve of each class and the vote. Shared by the
// two table harnesses.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <string>
#include <vector>

#include "clsreports.h"
#include "errors.h"
#include "fuzz_common.h"
#include "unitclstbl.h"

namespace fuzzutil {

inline void ExerciseTable(TClsTbl& T) {
  std::vector<std::string> Memo;
  TStringsSink Sink(Memo);
  // Written files go to the scratch folder, never where a "#SDF" line points.
  T.FSDFFlenme = ScratchDir() + "/set.sdf";
  // Each switch costs the square of the class count; a few models show every path.
  const int NPred = std::min(T.NPred(), 4);
  T.PrevPred();
  T.NextPred();
  for (int P = 0; P < NPred; ++P) {
    T.GotoPred(P);
    Memo.clear();
    Sink.AddLines(T.ClsStat.Confusions());
    ShowGeneralStats(Sink, T);
    const int NCls = T.NCls();
    for (int E = 0; E <= NCls; ++E)
      for (int Pr = 0; Pr <= NCls; ++Pr) {
        if (!T.SetCurrM(E, Pr)) continue;
        (void)T.GetClsPrds();
        T.LastCurrM();
        T.FirstCurrM();
        for (int K = 0; K < 64 && T.NextCurrM(); ++K) (void)T.Items(T.FCurrM);
        while (T.PrevCurrM()) {
        }
      }
    (void)T.ClsStat.Accuracy();
    (void)T.ClsStat.BalancedAccuracy();
    for (int C = 0; C < NCls; ++C) {
      (void)T.ClsStat.Recall(C);
      (void)T.ClsStat.Precision(C);
      (void)T.ClsStat.FMeasure(C);
      (void)T.ClsStat.MCC(C);
      std::vector<std::string> Curve;
      (void)T.ROC(C, Curve);
    }
    // The per-class report writes a ROC file: a few classes are enough for the file path.
    for (int C = 0; C < std::min(NCls, 3); ++C) {
      T.FCurrE = C;
      T.ClsStat.FExpOld = -1;
      ShowCellsStats(Sink, T);
    }
  }
  // As the vote button does: one weight per model, 1.0 ticked and 0.0 not; the first model is
  // left unticked when there are several so the vote has something to choose.
  if (static_cast<int>(T.Weights().size()) != T.NPred()) T.SetLengthWeight(T.NPred());
  for (int P = 0; P < T.NPred(); ++P) T.SetWeightVal(P, P == 0 && T.NPred() > 1 ? 0.0 : 1.0);
  MajorityVote(Sink, T);
  // The vote file must read back as a table.
  TClsTbl Back;
  Back.ReadTxt(VoteFileName(T.FSDFFlenme));
}

// One harness run: read Data with Reader (ReadTxtBuf or ReadOutBuf), then use the table.
inline int RunTable(const std::uint8_t* Data, std::size_t Size,
                    void (TClsTbl::*Reader)(const std::string&, std::string_view), const char* Name) {
  TClsTbl T;
  try {
    (T.*Reader)(ScratchDir() + "/" + Name, std::string_view(reinterpret_cast<const char*>(Data), Size));
  } catch (const EQuillmarkError&) {
    // A refused file must leave an empty, usable table.
    if (T.Count() != 0) __builtin_trap();
    return 0;
  }
  ExerciseTable(T);
  return 0;
}

}  // namespace fuzzutil

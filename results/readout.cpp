// Reader of the Weka CSV prediction listing.
#include "errors.h"
#include "numtext.h"
#include "readers.h"
#include "textfile.h"
#include "unitclstbl.h"

namespace {
constexpr std::string_view kHeader = "inst#,actual,predicted,error,prediction";

// The 1-based class number k of a "k:name" label.
std::int32_t LabelNumber(std::string_view Field, TFieldSplitter& Scratch, const char* What,
                         long long LineNo) {
  return IntInRange(FirstPart(Field, ':', Scratch), 1, kMaxClasses, What, LineNo);
}
}  // namespace

void TClsTbl::ReadOut(const std::string& Nme) {
  Clear();
  const TTextFile File(Nme);
  ReadOutBuf(Nme, File.Text());
}

void TClsTbl::ReadOutBuf(const std::string& Nme, std::string_view Text) {
  Clear();
  try {
    // The listing holds one model, whose single weight is set to -1.0.
    FNPred = 1;
    FWeights.assign(1, -1.0);
    FSDFFlenme = DefaultSdfFile(Nme);
    TFieldSplitter F, Scratch;
    std::string_view Line;

    TLineReader Lines(Text);
    while (Lines.Next(Line)) {
      F.Split(Line, 0, 2);
      if (F.Count() > 0 && F[0] == "Relation:") {
        FSDFFlenme = std::string(F[1]);
        break;
      }
    }

    // The first scan may have run to the end, so the header search starts again from the top.
    Lines = TLineReader(Text);
    bool Found = false;
    while (!Found && Lines.Next(Line)) {
      F.Split(Line, 0, 1);
      Found = F.Count() > 0 && F[0] == kHeader;
    }
    if (Found) {
      // The class count starts at 1 and grows with each actual label: labels "1:a" and "3:c" give
      // 0-based classes 0 and 2, so FNCls is 3.
      FNCls = 1;
      const long long FirstLine = Lines.LineNo() + 1;
      // Rows run from just after the header to the first empty line or the end of the text.
      while (Lines.Next(Line) && !Line.empty()) {
        const long long LineNo = Lines.LineNo();
        F.Split(Line, ',', 5);
        TClsData R;
        R.ID = StrToInt(F[0]);
        R.Exp = LabelNumber(F[1], Scratch, "actual class label", LineNo) - 1;
        if (R.Exp >= FNCls) FNCls = R.Exp + 1;
        R.Preds.assign(1, LabelNumber(F[2], Scratch, "predicted class label", LineNo) - 1);
        const std::string_view Conf = F[4];
        // An empty prediction field counts as confidence 1.0.
        R.Confidence.assign(1, Conf.empty() ? 1.0 : StrToFloat(Conf));
        FRecs.push_back(std::move(R));
        // Rows are consecutive lines, so row K sits on line FirstLine + K.
        FOrder.push_back(static_cast<std::int32_t>(FRecs.size() - 1));
      }
      // The class count comes from the actual labels; a predicted label beyond them would land
      // outside the cell index.
      for (std::size_t K = 0; K < FRecs.size(); ++K)
        if (FRecs[K].Preds[0] >= FNCls)
          throw ETableFormatError(FirstLine + static_cast<long long>(K),
                                  "predicted class label \"" + std::to_string(FRecs[K].Preds[0] + 1) +
                                      "\" is beyond the actual classes 1.." + std::to_string(FNCls));
      SetLngthClsPrds();
    }
    // Sorting and filling run even when no header was found.
    SortOn(0);
    FillClsPrds();
  } catch (...) {
    // Any failure clears the table, so no partly read rows remain.
    Clear();
    throw;
  }
}

// The formula line: symbols with their counts set half a text height lower, then the weight.
#include "chemistry.h"
#include "drawsteps.h"

namespace molview {

void EmpiFormDraw(TMolModel& M, TMolCanvas& C) {
  C.Font.Name = M.FontNameForAtom;
  C.Font.Size = M.FontSizeForAtom;
  C.Font.Style = TFontStyle::fsPlain;
  C.Font.Color = clMaroon;
  // Positions follow the text drawn so far; the whole text is kept however long it grows.
  M.NamEmpi.assign(1, ' ');
  const std::int32_t H = C.TextHeight("H");
  const std::int32_t Y1 = M.R.bottom - H - H / 2;
  const std::int32_t Y2 = M.R.bottom - H;
  for (int I = 1; I <= M.SumEmpi; ++I) {
    C.TextOut(M.R.left + C.TextWidth(M.NamEmpi), Y1, M.AtomEmp[I]);
    M.NamEmpi += M.AtomEmp[I];
    if (M.CoefEmp[I] > 1) {
      const std::string N = std::to_string(M.CoefEmp[I]);
      C.TextOut(M.R.left + C.TextWidth(M.NamEmpi), Y2, N);
      M.NamEmpi += N;
    }
  }
  C.TextOut(M.R.left + C.TextWidth(M.NamEmpi + "     "), Y1, WeightText(M.MW));
}

}  // namespace molview

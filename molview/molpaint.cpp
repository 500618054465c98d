#include "drawsteps.h"

namespace molview {

void MoleculeDraw(TMolModel& M, TMolCanvas& C, const TRect& ClientR, const TDrawMessageFn& Msg) {
  M.R = ClientR;
  if (ToScale(M)) {
    // A stop at coincident atoms leaves the remaining bonds undrawn; labels still follow.
    BondDraw(M, C, Msg);
    DrawAtoms(M, C, Msg);
  }
  EmpiFormDraw(M, C);
}

}  // namespace molview

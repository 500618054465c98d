// Paints the current record on the recording canvas with two sets of settings and two areas.
#pragma once

#include "drawsteps.h"
#include "mol2dcore.h"
#include "reccanvas.h"

namespace fuzzutil {

inline void DrawAll(molview::TMol2DCore& Core) {
  if (!Core.Display_Something()) return;
  const auto Msg = [](molview::TDrawMsgKind, const std::string&) {};
  molview::TRecCanvas C;
  Core.SetTerminalGroups(true);
  Core.SetColorAtoms(true);
  Core.SetDoubleBoundSpace(3);
  Core.SetStereoBoundWidth(2);
  molview::MoleculeDraw(Core.Model(), C, {0, 0, 400, 300}, Msg);
  C.Clear();
  Core.SetTerminalGroups(false);
  Core.SetColorAtoms(false);
  Core.SetDoubleBoundSpace(255);
  Core.SetStereoBoundWidth(255);
  molview::MoleculeDraw(Core.Model(), C, {0, 0, 30, 25}, Msg);
  (void)C.Dump();
}

}  // namespace fuzzutil

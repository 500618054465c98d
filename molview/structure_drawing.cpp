#include "structure_drawing.h"

namespace molview {

StructureLayout drawStructure(const Molecule& m, const DrawSettings& settings, Canvas& c,
                              const PixelRect& clientRect, const MessageFn& onMessage) {
  StructureLayout layout;
  layout.clientRect = clientRect;
  if (fitToClient(m, layout)) {
    // A stop at coincident atoms leaves the remaining bonds undrawn; labels still follow.
    drawBonds(m, settings, layout, c, onMessage);
    drawAtomLabels(m, settings, layout, c, onMessage);
  }
  drawFormulaLine(m, settings, layout, c);
  return layout;
}

}  // namespace molview

// Paints the current record on the recording canvas with two sets of settings and two areas.
#pragma once

#include "recording_canvas.h"
#include "structure_drawing.h"
#include "structure_file.h"

namespace fuzzutil {

inline void DrawAll(const molview::StructureFile& File) {
  if (!File.hasStructure()) return;
  const auto Msg = [](molview::MessageKind, const std::string&) {};
  molview::RecordingCanvas C;
  molview::DrawSettings S;
  S.terminalGroupLabels = true;
  S.colorAtoms = true;
  S.bondSpacing = 3;
  S.wedgeWidth = 2;
  molview::drawStructure(File.molecule(), S, C, {0, 0, 400, 300}, Msg);
  C.clear();
  S.terminalGroupLabels = false;
  S.colorAtoms = false;
  S.bondSpacing = 255;
  S.wedgeWidth = 255;
  molview::drawStructure(File.molecule(), S, C, {0, 0, 30, 25}, Msg);
  (void)C.dump();
}

}  // namespace fuzzutil

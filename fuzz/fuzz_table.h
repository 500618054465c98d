// Everything a user can do with a table once it is read, through the session the window and
// the batch tool drive: model switching, cell browsing, every measure and report, the ROC curve
// of each class and the vote. Shared by the two table harnesses.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis_session.h"
#include "fuzz_common.h"

namespace fuzzutil {

inline void exerciseSession(results::AnalysisSession& session) {
  std::vector<std::string> memo;
  results::StringsSink sink(memo);
  // Written files go to the scratch folder, never where a "#SDF" line points.
  session.setStructureFile(ScratchDir() + "/set.sdf");
  // Each switch costs the square of the class count; a few models show every path.
  const int modelCount = std::min(session.modelCount(), 4);
  session.previousModel();
  session.nextModel();
  for (int model = 0; model < modelCount; ++model) {
    session.selectModel(model);
    memo.clear();
    session.reportMatrix(sink);
    const int classCount = session.classCount();
    for (int e = 0; e <= classCount; ++e)
      for (int p = 0; p <= classCount; ++p) {
        if (!session.selectCell(e, p)) continue;
        (void)session.positionInCell();
        session.lastInCell();
        session.firstInCell();
        for (int k = 0; k < 64 && session.nextInCell(); ++k) (void)session.current();
        while (session.previousInCell()) {
        }
        if (!session.goToCompound(session.current().id)) __builtin_trap();
        if (!session.goToCompound(std::string_view(session.currentIdText()))) __builtin_trap();
      }
    (void)session.accuracy();
    (void)session.balancedAccuracy();
    for (int c = 0; c < classCount; ++c) {
      (void)session.recall(c);
      (void)session.precision(c);
      (void)session.fMeasure(c);
      (void)session.mcc(c);
      (void)results::rocCsvLines(session.rocCurve(c));
    }
    // The per-class report writes a ROC file: a few classes are enough for the file path.
    for (int c = 0; c < std::min(classCount, 3); ++c) session.reportClass(c, sink);
  }
  // As the vote button does: every model ticked but the first when there are several, so the
  // vote has something to choose.
  std::vector<bool> ticked(static_cast<std::size_t>(session.modelCount()), true);
  if (ticked.size() > 1) ticked[0] = false;
  session.vote(ticked, sink);
  // The vote file must read back as a table.
  results::AnalysisSession back;
  back.open(session.voteFilePath(), *results::tableFormatOf(session.voteFilePath()));
}

// One harness run: read data in the given format, then use the table.
inline int runTable(const std::uint8_t* data, std::size_t size, results::TableFormat format,
                    const char* name) {
  results::AnalysisSession session;
  try {
    session.openText(ScratchDir() + "/" + name, std::string_view(reinterpret_cast<const char*>(data), size),
                     format);
  } catch (const results::Error&) {
    // A refused file must leave an empty session.
    if (session.isOpen()) __builtin_trap();
    return 0;
  }
  exerciseSession(session);
  return 0;
}

}  // namespace fuzzutil

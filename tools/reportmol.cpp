/*
 * Wraps the viewer's SD-file core so the tool reads records as the window does. It also lists each
 * record's formula and weight, and, in builds without Qt drawing, makes --draw a usage error. Show
 * is the one record reader: the listing and the drawing both go through it and take its message
 * when it fails.
 */
#include "reportmol.h"

#include <exception>

#include "chemistry.h"

namespace qmreport {

TStructureFile::TStructureFile(const std::string& Path, std::ostream& Err) {
  Core.setMessageHandler([&Err](molview::MessageKind, const std::string& M) { Err << M << '\n'; });
  Core.loadSdFile(Path);
  // Once loading is done, messages are kept rather than printed, so that Show can hand the last
  // one to its caller.
  Core.setMessageHandler([this](molview::MessageKind, const std::string& M) { FLastMessage = M; });
}

bool TStructureFile::Show(std::int32_t MolNo, std::string& Message) {
  FLastMessage.clear();
  try {
    Core.showRecord(MolNo);
  } catch (const std::exception& E) {
    // A record cut off before its counts line ends the read with a list error.
    FLastMessage = E.what();
  }
  // Success is judged by a structure being there, not by the absence of an exception.
  if (Core.hasStructure()) return true;
  Message = FLastMessage.empty() ? "Record " + std::to_string(MolNo) + " cannot be read" : FLastMessage;
  return false;
}

void RunFormulas(TStructureFile& Sd, std::ostream& Out, std::ostream& Err, bool ShowProgress) {
  const std::int32_t N = Sd.Core.recordCount();
  // With 250 records the step is 2, so progress is written about 100 times; below 100 records
  // every record writes it.
  const std::int32_t Step = N >= 100 ? N / 100 : 1;
  std::string Msg;
  for (std::int32_t Id = 1; Id <= N; ++Id) {
    if (Sd.Show(Id, Msg)) {
      // Only the part after the first space of the weight text is printed; with no space, find
      // gives npos, and npos + 1 wraps to 0, so the whole text is kept.
      const std::string Weight = molview::weightText(Sd.Core.molecule().molecularWeight);
      Out << Id << '\t' << molview::formulaText(Sd.Core.molecule()) << '\t'
          << Weight.substr(Weight.find(' ') + 1) << '\n';
    } else {
      Out << Id << "\terror\t" << Msg << '\n';
    }
    if (ShowProgress && (Id % Step == 0 || Id == N)) Err << "\rrecord " << Id << " of " << N << std::flush;
  }
  if (ShowProgress && N > 0) Err << '\n';
}

#ifndef QM_REPORT_DRAW
int RunDraw(TStructureFile&, const TReportOptions&, std::ostream&, std::ostream&) {
  throw TUsageError("--draw is not available: this build has no Qt drawing");
}
#endif

}  // namespace qmreport

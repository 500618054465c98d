// The structure-file actions: formulas of every record, and the drawing of one record.
#pragma once

#include <ostream>
#include <string>

#include "structure_file.h"
#include "reportoptions.h"

namespace qmreport {

// The SD file loaded and indexed once, as the viewer holds it. The viewer's messages are
// collected: the last one is what the window's message box would show.
class TStructureFile {
public:
  // Messages from loading (the record limit) go to Err at once. Throws molview::FileReadError.
  TStructureFile(const std::string& Path, std::ostream& Err);

  // Reads record MolNo as the viewer does; false with the viewer's message when it cannot.
  bool Show(std::int32_t MolNo, std::string& Message);

  molview::StructureFile Core;

private:
  std::string FLastMessage;
};

// One line per record 1..count: ID<TAB>FORMULA<TAB>MW, or ID<TAB>error<TAB>MESSAGE. A record
// that cannot be read is part of the listing, not a failure of the run.
void RunFormulas(TStructureFile& Sd, std::ostream& Out, std::ostream& Err, bool ShowProgress);

// --draw: the record drawn into --image, or its drawing operations printed with --ops.
int RunDraw(TStructureFile& Sd, const TReportOptions& O, std::ostream& Out, std::ostream& Err);

}  // namespace qmreport

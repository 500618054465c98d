// The structure-file actions: formulas of every record, and the drawing of one record.
#pragma once

#include <ostream>
#include <string>

#include "report_options.h"
#include "structure_file.h"

namespace qmreport {

// The SD file loaded and indexed once, as the viewer holds it. The viewer's messages are
// collected: the last one is what the window's message box would show.
class LoadedSdFile {
public:
  // Messages from loading (the record limit) go to err at once. Throws molview::FileReadError.
  LoadedSdFile(const std::string& path, std::ostream& err);

  // Reads record record as the viewer does; false with the viewer's message when it cannot.
  bool show(std::int32_t record, std::string& message);

  molview::StructureFile file;

private:
  std::string lastMessage_;
};

// One line per record 1..count: ID<TAB>FORMULA<TAB>MW, or ID<TAB>error<TAB>MESSAGE. A record
// that cannot be read is part of the listing, not a failure of the run.
void runFormulas(LoadedSdFile& sd, std::ostream& out, std::ostream& err, bool showProgress);

// --draw: the record drawn into --image, or its drawing operations printed with --ops.
int runDraw(LoadedSdFile& sd, const ReportOptions& o, std::ostream& out, std::ostream& err);

}  // namespace qmreport

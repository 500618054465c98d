// --export-cell and --export-errors: a cell's compounds, or the wrong predictions, of the current
// model written to --out as an SD or CSV file.
#pragma once

#include <ostream>

#include "analysis_session.h"
#include "report_options.h"

namespace tools {

// Writes the export and reports it as the tool's other files: one line naming the file on out,
// failures and the warning about compounds without structure on err. UsageError for a cell the
// table does not have; kExitOk or kExitFileError otherwise.
int runExport(const results::AnalysisSession& session, const ReportOptions& o, results::LineSink& out,
              std::ostream& outStream, std::ostream& err);

}  // namespace tools

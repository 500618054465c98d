// --stats and --compare: the statistics table or the comparison of two models, printed instead
// of the report.
#pragma once

#include <ostream>

#include "progress_printer.h"
#include "report_options.h"

namespace tools {

// Reads the table and prints the statistics rows (options.stats) or the comparison lines
// (options.compare) to out. A reader error goes to err and gives kExitFileError; a model the
// table does not have throws UsageError. The bootstrap's progress goes to progress.
int runStatistics(const ReportOptions& options, std::ostream& out, std::ostream& err,
                  ProgressPrinter& progress);

}  // namespace tools

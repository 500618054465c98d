// Runs the actions of a parsed command line in their fixed order, as the window's handlers do.
#pragma once

#include <ostream>

#include "reportoptions.h"

namespace qmreport {

// Exit statuses of the tool.
constexpr int ExitOk = 0;
constexpr int ExitFileError = 1;
constexpr int ExitUsage = 2;

// Report lines go to Out, each ending with LF; error messages (one line each, as the window would show them) and
// progress go to Err. Progress is shown only when ShowProgress is set (Err is a terminal).
// Throws TUsageError for a model, class, vote or record number the input does not have;
// returns ExitOk or ExitFileError.
int RunReport(const TReportOptions& O, std::ostream& Out, std::ostream& Err, bool ShowProgress);

}  // namespace qmreport

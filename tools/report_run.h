// Runs the actions of a parsed command line in their fixed order, as the window's handlers do.
#pragma once

#include <optional>
#include <ostream>

#include "analysis_session.h"
#include "report_options.h"
#include "table_structures.h"

namespace tools {

// Exit statuses of the tool.
constexpr int kExitOk = 0;
constexpr int kExitFileError = 1;
constexpr int kExitUsage = 2;

// A table that fails to read, told on err after what out holds: kExitUsage when an option would
// settle it (--positive), kExitFileError otherwise.
inline int tableFailure(const results::Error& e, std::ostream& out, std::ostream& err) {
  out.flush();
  err << e.what() << '\n';
  return dynamic_cast<const results::PositiveClassError*>(&e) ? kExitUsage : kExitFileError;
}

// The session's notices on err, after what out holds so far.
void printNotices(const results::AnalysisSession& session, std::ostream& out, std::ostream& err);

// How the table's compounds found their SD records, told on err as warnings after what out holds.
inline void warnOfPairing(const TableStructures& structures, std::ostream& out, std::ostream& err) {
  if (structures.warnings().empty()) return;
  out.flush();
  for (const std::string& warning : structures.warnings()) err << "Warning: " << warning << '\n';
}

// Opens the table as the options choose it, its notices told; when it cannot be read, the
// failure told and the exit status to end with.
std::optional<int> openTable(results::AnalysisSession& session, const ReportOptions& o, std::ostream& out,
                             std::ostream& err);

// Report lines go to out, each ending with LF; error messages (one line each, as the window would show them)
// and progress go to err. Progress is shown only when showProgress is set (err is a terminal). Throws
// UsageError for a model, class, vote or record number the input does not have; returns kExitOk or
// kExitFileError.
int runReport(const ReportOptions& options, std::ostream& out, std::ostream& err, bool showProgress);

}  // namespace tools

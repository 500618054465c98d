// --plot: the ROC or precision-recall curve of one class, as the window's curves pane draws it.
#pragma once

#include <ostream>

#include "analysis_session.h"
#include "report_options.h"

namespace qmreport {

// The curve of the options' one class under the session's current model, into --image or
// listed with --ops; kExitOk or kExitFileError.
int runPlot(const results::AnalysisSession& session, const ReportOptions& o, std::ostream& out,
            std::ostream& err);

// A GUI application for fonts and images; the tool never shows a window (report_draw.cpp).
void ensureGuiApp();

}  // namespace qmreport

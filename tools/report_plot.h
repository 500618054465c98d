// --plot: the ROC or precision-recall curve of one class, as the window's curves pane draws it.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "analysis_session.h"
#include "report_options.h"

namespace tools {

// The curve of the options' one class under the session's current model, into --image or
// listed with --ops; kExitOk or kExitFileError.
int runPlot(const results::AnalysisSession& session, const ReportOptions& o, std::ostream& out,
            std::ostream& err);

// A GUI application for fonts and images; the tool never shows a window (report_draw.cpp).
void ensureGuiApp();

// An image's bytes written whole through the atomic writer, or the old file left as it was:
// kExitOk, else kExitFileError with "Unable to create file ..." on err. painted is false when
// drawing the image failed.
int saveImageFile(const std::string& path, bool painted, std::string_view bytes, std::ostream& out,
                  std::ostream& err);

}  // namespace tools

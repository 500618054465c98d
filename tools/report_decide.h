// What the probabilities decide in quillmark-report: the predictions at a threshold
// (--threshold, --optimise) and the reliability bins (--calibration).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "analysis_session.h"
#include "line_sink.h"
#include "report_options.h"

namespace tools {

// After Start has read the table into session with its lines in `started` (not yet printed):
// decides the model's predictions by the threshold, prints "Threshold: T (CRITERION=VALUE)" for
// --optimise, then the Start lines with the matrix at the threshold. A table of more than two
// classes becomes the --class against the rest, and options.classes then names class 0.
// UsageError when the model gives no probabilities or the class to decide is not known.
void applyThreshold(ReportOptions& options, results::AnalysisSession& session,
                    const std::vector<std::string>& started, results::LineSink& out);

// --calibration: reads the table and prints the bins' TSV. A reader error goes to err
// (kExitFileError); a model without probabilities named by --model, or a table without any,
// throws UsageError.
int runCalibration(const ReportOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tools

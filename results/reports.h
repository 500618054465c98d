// The report lines and written files the window, the batch tool and the tests share. They
// write to a line sink exactly what the window's report memo receives.
#pragma once

#include <string>
#include <vector>

#include "line_sink.h"
#include "measures.h"
#include "model_view.h"
#include "prediction_table.h"
#include "roc_curve.h"

namespace results {

// The matrix lines, then 26 hyphens, "Accuracy: " and "Balanced Accuracy: ".
void reportMatrix(LineSink& out, const ConfusionMatrix& matrix);
// The 26 hyphens, "Accuracy: " and "Balanced Accuracy: " alone.
void reportAccuracies(LineSink& out, const ConfusionMatrix& matrix);

// Recall, precision, F-measure, MCC and ROC AUC of curve.cls, and the name of the ROC file,
// which it then writes to rocPath. A file that cannot be written throws FileCreateError after
// the seven lines.
void reportClass(LineSink& out, const ConfusionMatrix& matrix, const RocCurve& curve,
                 const std::string& rocPath);

// Majority vote of the ticked models (missing entries unticked) over every compound in the
// view's order, written to votePath as a one-model tagged table naming structureFile; appends
// its two lines, then writes the file (FileCreateError on failure).
void writeVote(LineSink& out, const PredictionTable& table, const ModelView& view,
               const std::vector<bool>& ticked, const std::string& structureFile,
               const std::string& votePath);

// "<folder of structureFile>ROC<cls>.csv".
std::string rocFilePath(const std::string& structureFile, int cls);
// "<folder of structureFile>Vote.txt".
std::string voteFilePath(const std::string& structureFile);

}  // namespace results

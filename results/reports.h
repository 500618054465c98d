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
// With class labels (see class_labels.h) they head the rows and columns.
void reportMatrix(LineSink& out, const ConfusionMatrix& matrix, const std::vector<std::string>& labels = {});
// The 26 hyphens, "Accuracy: " and "Balanced Accuracy: " alone.
void reportAccuracies(LineSink& out, const ConfusionMatrix& matrix);

// Recall, precision, F-measure, MCC and ROC AUC of curve.cls, and the name of the ROC file,
// which it then writes to rocPath. A file that cannot be written throws FileCreateError after
// the seven lines.
// With class labels the lines name the class by its label.
void reportClass(LineSink& out, const ConfusionMatrix& matrix, const RocCurve& curve,
                 const std::string& rocPath, const std::vector<std::string>& labels = {},
                 RocFileFormat format = RocFileFormat::Semicolons);

// The ROC and vote files are never written into a system folder (isSystemFolder): FileCreateError
// naming the path instead.

// Majority vote of the ticked models (missing entries unticked) over every compound in the
// view's order, written to votePath as a one-model tagged table naming structureFile; appends
// its two lines, then writes the file (FileCreateError on failure).
// When every ticked model gives probabilities the vote is soft: per compound each class's
// probability is averaged over the ticked models that give it, the vote is the class of the
// largest mean (ties: the first class) and its confidence that mean; a compound without any of
// them has no vote ("?" with confidence 0).
void writeVote(LineSink& out, const PredictionTable& table, const ModelView& view,
               const std::vector<bool>& ticked, const std::string& structureFile,
               const std::string& votePath);

// The same vote written as "Vote.csv" for a CSV/TSV table: header
// "id,experimental,vote,confidence" (and "smiles" when the table has structures), one row per
// compound in the view's order, labels as in the table, the share as in the tagged vote file.
// A soft vote adds "proba_<label>" per class after confidence: the means (empty where no ticked
// model gives the class's probability); a compound without a vote has an empty vote field.
void writeCsvVote(LineSink& out, const PredictionTable& table, const ModelView& view,
                  const std::vector<bool>& ticked, const std::string& votePath);

// "<folder of structureFile>ROC<cls>.csv".
std::string rocFilePath(const std::string& structureFile, int cls);
// "<folder of structureFile>Vote.txt".
std::string voteFilePath(const std::string& structureFile);

}  // namespace results

// The user's analysis of one prediction table as an object: open a table, switch model, report
// the matrix and a class, select a cell and browse its compounds, vote. The window, the batch
// tool and the fuzz harness drive it; none of them repeats these steps.
//
// Reports go to a line sink exactly as the window's memo receives them; numbers come back as
// plain data. Failures are exceptions derived from results::Error carrying the user's message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "csv_table_reader.h"
#include "errors.h"
#include "line_sink.h"
#include "measures.h"
#include "model_view.h"
#include "number_text.h"
#include "paths.h"
#include "prediction_table.h"
#include "roc_curve.h"
#include "table_readers.h"

namespace results {

// The compound at the cursor, as the current model sees it.
struct CompoundView {
  std::int32_t id = 0;            // 1-based record number in the structure file
  std::int32_t experimental = 0;  // class 0..classCount()-1
  std::int32_t predicted = 0;     // class, or classCount() = no prediction
  double confidence = 0;
};

// A cell of the current model's confusion matrix: rows are experimental classes, columns
// predicted classes with one extra column classCount() for "no prediction".
struct CellRef {
  int experimental = -1;
  int predicted = -1;
  bool valid() const { return experimental >= 0 && predicted >= 0; }
};

class AnalysisSession {
public:
  AnalysisSession() = default;
  AnalysisSession(const AnalysisSession&) = delete;
  AnalysisSession& operator=(const AnalysisSession&) = delete;
  AnalysisSession(AnalysisSession&&) = default;
  AnalysisSession& operator=(AnalysisSession&&) = default;

  // --- opening -------------------------------------------------------------------------------
  // Reads a table; the previous one is gone either way. On success model 1 is current and the
  // cursor is on the first compound of the first non-empty cell. On failure it throws and the
  // session is empty. The structure file becomes the table's own ("#SDF", "Relation:", or the
  // table's name with ".sdf" when that exists).
  void open(const std::string& path, TableFormat format);
  // The same from text in memory; path only names the default structure file.
  void openText(const std::string& path, std::string_view text, TableFormat format);

  // The Start run: a rule of 47 "_" and "File: <path>", the read, the structure file settled
  // (a user's choice wins over the table's), then the matrix report. Throws after the two
  // first lines when the read fails. Without a format (no reader takes the file) the table
  // already open is shown again from its first compound; false, after the two lines, when
  // there is none. With a notices sink, the new table's notices() go there before the matrix
  // report (the window gives its memo; the tool prints them on standard error itself).
  bool start(const std::string& path, std::optional<TableFormat> format,
             const std::optional<std::string>& structureChoice, LineSink& out, LineSink* notices = nullptr);

  // Replaces the open table by one derived from it (the predictions a threshold decides),
  // keeping its path, kind and structure file; model becomes current as selectModel makes it.
  // rocNumbers[k]: the number in the name of class k's ROC file (one class against the rest
  // keeps its number in the table read); empty = k. Nothing happens without an open table.
  void replaceTable(PredictionTable table, int model = 0, std::vector<int> rocNumbers = {});

  // Column choices for the CSV/TSV tables opened from now on; empty = detected from the header.
  void setCsvColumns(const CsvColumns& columns) { csvColumns_ = columns; }
  const CsvColumns& csvColumns() const { return csvColumns_; }

  bool isOpen() const;  // a table is read and has compounds
  int compoundCount() const;
  int classCount() const;
  int modelCount() const;

  // What the user should know about the table beyond the report, one line each: the reader's
  // warnings, then "Compounds without a prediction (model N): K of M" for every model with K > 0.
  // The tool prints them on standard error, the window in its memo.
  std::vector<std::string> notices() const;

  // The table as read, and the current model's order and cell index.
  const PredictionTable& table() const { return table_; }
  const ModelView& modelView() const { return view_; }

  // Path of the structure (SD) file; empty = none.
  const std::string& structureFile() const;
  void setStructureFile(const std::string& path);

  // Class cls as the user sees it: its label, or its number when the table has no labels.
  std::string classLabel(int cls) const;
  // The class a user names: a label, or else a number; none when neither names one.
  std::optional<int> findClass(std::string_view text) const;
  // The id text of the compound at the cursor (the number for tables without id texts).
  std::string currentIdText() const;
  // Index into table().compounds of the compound at the cursor; -1 without a table.
  int currentIndex() const;

  // --- models --------------------------------------------------------------------------------
  int currentModel() const;  // 0-based
  // Makes model (0-based) current: cell index and matrix rebuilt, cursor on the first compound,
  // every class reportable again. False, and nothing changes, for no such model or no table.
  bool selectModel(int model);
  bool previousModel();
  bool nextModel();

  // --- threshold -----------------------------------------------------------------------------
  // The current model, which gives probabilities, decided at t on P(cls) (cls a class of the
  // table as read). A binary table keeps its classes: the model predicts cls when P(cls) >= t,
  // else the other class, with P(predicted) as the confidence. A table of more classes becomes
  // cls against the rest, as thresholdedTable makes it (classes cls and "rest", the class's ROC
  // file keeping its number). A compound without P(cls) has no prediction. The matrix, cells and
  // reports follow, the cursor on the first compound. Without t the table as read comes back; a
  // model switch or a new table ends it too. False, and nothing changes, for a model without
  // probabilities or a class outside the table.
  bool setThreshold(int cls, std::optional<double> t);
  // The threshold in force and its class (of the table as read); none as read.
  std::optional<double> threshold() const { return threshold_; }
  int thresholdClass() const { return thresholdClass_; }
  // The table before any threshold: table() itself, or the one that a class against the rest
  // replaced.
  const PredictionTable& tableAsRead() const { return asReadTable_ ? *asReadTable_ : table_; }
  // The class of tableAsRead() that class cls of table() stands for; -1 for the rest.
  int classAsRead(int cls) const;

  // --- reports -------------------------------------------------------------------------------
  // The confusion matrix lines, then 26 "-", "Accuracy: " and "Balanced Accuracy: ".
  void reportMatrix(LineSink& out) const;
  // Recall, precision, F-measure, MCC and ROC AUC of class cls, and the ROC file, which it
  // writes. A class is reported once until the model changes or forgetReportedClass();
  // nothing happens for a class outside the table or without a table. A ROC file that cannot
  // be written throws after the lines, and the class stays reportable.
  void reportClass(int cls, LineSink& out);
  void forgetReportedClass();
  // The curve of class cls under the current model; results::Error outside 0..classCount()-1.
  RocCurve rocCurve(int cls) const;
  // Where reportClass writes the curve of cls: "ROC<cls>.csv" in sideFileFolder().
  std::string rocFilePath(int cls) const;
  // The folder of the ROC and vote files (with its trailing separator; empty = the working
  // folder): the output folder when one is set; else, for a tagged or Weka table, the structure
  // file's folder when that file exists as a regular file outside the system's folders (a table
  // must not send files anywhere by naming a structure file), and otherwise the table's folder.
  std::string sideFileFolder() const;
  // The folder the ROC and vote files go to, whatever the table; empty = sideFileFolder()'s rule.
  // The folder must exist.
  void setOutputFolder(const std::string& folder) { outputFolder_ = folder; }

  // Confusion counts of the current model: [experimental][predicted], classCount() square;
  // compounds without prediction are in no entry.
  const std::vector<std::vector<std::int32_t>>& confusion() const;
  // Number of compounds in cell (exp, pred); pred may be classCount() ("no prediction").
  int cellCount(int experimental, int predicted) const;
  double accuracy() const;
  double balancedAccuracy() const;
  double recall(int cls) const;
  double precision(int cls) const;
  double fMeasure(int cls) const;
  double mcc(int cls) const;

  // --- cell and cursor -----------------------------------------------------------------------
  // Makes the cell current with the cursor on its first compound; false (nothing changes)
  // when the cell is empty or does not exist.
  bool selectCell(int experimental, int predicted);
  CellRef currentCell() const;
  // Moves within the current cell; false and no move when that is not possible.
  bool firstInCell();
  bool lastInCell();
  bool previousInCell();
  bool nextInCell();
  // Moves to a browsing position (ModelView::compoundAt) within the current cell; false and no
  // move outside it.
  bool moveInCell(int position);
  // Moves the cursor to the first compound (in browsing order) with this id; its cell
  // becomes current. False, and nothing changes, when there is none.
  bool goToCompound(std::int32_t id);
  // The same by what the user typed: an id text of the table first, else a record number.
  bool goToCompound(std::string_view text);
  // The compound at the cursor; results::Error without a table.
  CompoundView current() const;
  // 1-based position of the cursor within its cell; 0 without a table.
  int positionInCell() const;

  // --- vote ----------------------------------------------------------------------------------
  // Majority vote of the models ticked (one entry per model, missing entries unticked), written
  // as a one-model table "Vote.txt" (a CSV/TSV table: "Vote.csv") in sideFileFolder(); appends
  // its two lines, then writes.
  void vote(const std::vector<bool>& ticked, LineSink& out);
  std::string voteFilePath() const;

private:
  void close();
  void showModel(int model);

  // Ends a threshold: the thresholded model's predictions as read.
  void restorePredictions();

  PredictionTable table_;
  // Under a threshold: the model's predictions and confidences as read, per compound.
  std::optional<double> threshold_;
  int thresholdClass_ = -1;
  int thresholdModel_ = -1;
  std::vector<std::pair<std::int32_t, double>> asRead_;
  // Under a class against the rest: the table it replaced.
  std::optional<PredictionTable> asReadTable_;
  ModelView view_;
  ConfusionMatrix matrix_;
  Cursor cursor_;
  std::string structureFile_;
  std::string tablePath_;
  // A CSV/TSV table: its ROC and vote files go in the table's folder.
  bool csvTable_ = false;
  std::string outputFolder_;
  CsvColumns csvColumns_;
  // The class whose report stands in the memo; -1 = none. Reported again only after a model
  // switch, a new table or forgetReportedClass().
  int reportedClass_ = -1;
  // Per class, the number its ROC file is named by; empty = the class's own.
  std::vector<int> rocNumbers_;
};

}  // namespace results

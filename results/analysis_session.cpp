/*
 * Holds one prediction table as the session's state and derives from it, for the chosen model, a
 * view, a confusion matrix and a cursor over the view's compounds; showModel rebuilds all three
 * together, so every change of table, model or threshold goes through it. A threshold rewrites
 * predictions in one of two ways: for two classes, the chosen model's predicted class and
 * confidence are saved per compound in asRead_ and table_ is rewritten in place; for more classes,
 * the table as read moves to asReadTable_ and table_ becomes a derived table, with rocNumbers_
 * mapping its classes back. restorePredictions undoes either, and thresholdModel_ below zero means
 * no threshold is set. Side files (ROC curves, votes) go to a folder chosen from the output
 * folder, the structure file or the table's folder. The session counts as open while the table has
 * compounds.
 */
#include "analysis_session.h"

#include <filesystem>

#include "class_labels.h"
#include "reports.h"
#include "thresholds.h"

namespace results {

// Resets all per-file state; csvColumns_ and outputFolder_ are left as they are, so they carry
// over to the next file.
void AnalysisSession::close() {
  table_ = PredictionTable{};
  threshold_.reset();
  thresholdClass_ = thresholdModel_ = -1;
  asRead_.clear();
  asReadTable_.reset();
  view_ = ModelView{};
  matrix_ = ConfusionMatrix{};
  cursor_ = Cursor{};
  structureFile_.clear();
  tablePath_.clear();
  csvTable_ = false;
  reportedClass_ = -1;
  rocNumbers_.clear();
}

// The view is built first because the matrix and the cursor are both taken from it; clearing
// reportedClass_ lets the next reportClass print again with the new numbers.
void AnalysisSession::showModel(int model) {
  view_ = ModelView(table_, model);
  matrix_ = ConfusionMatrix(view_.confusionCounts());
  cursor_.reset(view_);
  reportedClass_ = -1;
}

void AnalysisSession::open(const std::string& path, TableFormat format) {
  // Closing before reading means a readTable that throws leaves the session closed, with an empty
  // table, rather than half loaded.
  close();
  table_ = readTable(path, format, csvColumns_);
  tablePath_ = path;
  csvTable_ = format == TableFormat::Csv;
  showModel(0);
  // Taken after showModel; start may still replace it with an explicit choice.
  structureFile_ = table_.structureFile;
}

void AnalysisSession::openText(const std::string& path, std::string_view text, TableFormat format) {
  close();
  table_ = readTableText(path, text, format, csvColumns_);
  tablePath_ = path;
  csvTable_ = format == TableFormat::Csv;
  showModel(0);
  structureFile_ = table_.structureFile;
}

void AnalysisSession::replaceTable(PredictionTable table, int model, std::vector<int> rocNumbers) {
  // An empty table is refused so that the session stays open. Threshold state is dropped, not
  // restored, because the saved predictions belong to the table being replaced.
  if (!isOpen() || table.compounds.empty()) return;
  // The new table is the one as read from now on.
  threshold_.reset();
  thresholdClass_ = thresholdModel_ = -1;
  asRead_.clear();
  asReadTable_.reset();
  table_ = std::move(table);
  rocNumbers_ = std::move(rocNumbers);
  // A model outside 0..modelCount-1 falls back to model 0.
  showModel(model >= 0 && model < table_.modelCount ? model : 0);
}

bool AnalysisSession::start(const std::string& path, std::optional<TableFormat> format,
                            const std::optional<std::string>& structureChoice, LineSink& out,
                            LineSink* notices) {
  // Cleared first so that a following reportClass prints even for the class reported last.
  reportedClass_ = -1;
  out.add(std::string(47, '_'));
  out.add("File: " + path);
  // With a format the file is read anew and may throw; without one the open table is shown again,
  // and false means there is none.
  if (format) {
    open(path, *format);
    if (table_.rowsLeftOut > 0)
      out.add("Rows left out (no experimental class): " + std::to_string(table_.rowsLeftOut) +
              ", the first on line " + std::to_string(table_.firstLeftOutLine));
    if (notices) notices->addLines(this->notices());
  } else {
    if (!isOpen()) return false;
    // The view and the matrix depend only on the table and the model: only the cursor starts over.
    cursor_.reset(view_);
  }
  // The explicit choice overrides the structure file named by the table.
  if (structureChoice) setStructureFile(*structureChoice);
  reportMatrix(out);
  return true;
}

std::vector<std::string> AnalysisSession::notices() const {
  std::vector<std::string> lines = table_.notices;
  // Record numbers may repeat in a tagged table; ids of an id column name one compound each.
  if (!table_.ids.empty())
    if (const RepeatedId repeated = firstRepeatedId(table_); repeated.count > 1)
      lines.push_back("Warning: the id " + repeated.id + " names " + std::to_string(repeated.count) +
                      " compounds of the table; an action that takes an id refuses it");
  const std::size_t all = table_.compounds.size();
  for (int m = 0; m < table_.modelCount && all > 0; ++m) {
    std::size_t without = 0;
    for (const Compound& c : table_.compounds)
      without += c.predicted[static_cast<std::size_t>(m)] >= table_.classCount;
    if (without > 0)
      lines.push_back("Compounds without a prediction (model " + std::to_string(m + 1) +
                      "): " + std::to_string(without) + " of " + std::to_string(all));
  }
  return lines;
}

bool AnalysisSession::isOpen() const { return !table_.compounds.empty(); }
int AnalysisSession::compoundCount() const { return static_cast<int>(table_.compounds.size()); }
int AnalysisSession::classCount() const { return table_.classCount; }
int AnalysisSession::modelCount() const { return table_.modelCount; }
const std::string& AnalysisSession::structureFile() const { return structureFile_; }
void AnalysisSession::setStructureFile(const std::string& path) { structureFile_ = path; }

int AnalysisSession::currentModel() const { return view_.model(); }

bool AnalysisSession::selectModel(int model) {
  if (!isOpen() || model < 0 || model >= modelCount()) return false;
  restorePredictions();
  showModel(model);
  return true;
}

void AnalysisSession::restorePredictions() {
  // Nothing was rewritten when thresholdModel_ is below zero; otherwise asReadTable_ tells which
  // of the two threshold modes is undone.
  if (thresholdModel_ < 0) return;
  if (asReadTable_) {
    table_ = std::move(*asReadTable_);
    asReadTable_.reset();
    rocNumbers_.clear();
  } else {
    const auto m = static_cast<std::size_t>(thresholdModel_);
    for (std::size_t i = 0; i < asRead_.size(); ++i) {
      // asRead_ is indexed like table_.compounds, filled in the same order by setThreshold.
      table_.compounds[i].predicted[m] = asRead_[i].first;
      table_.compounds[i].confidence[m] = asRead_[i].second;
    }
  }
  asRead_.clear();
  threshold_.reset();
  thresholdClass_ = thresholdModel_ = -1;
}

int AnalysisSession::classAsRead(int cls) const {
  // Under a multi-class threshold, class 0 of the derived table stands for thresholdClass_ and any
  // other class has no single as-read class, hence -1.
  if (!asReadTable_) return cls;
  return cls == 0 ? thresholdClass_ : -1;
}

bool AnalysisSession::setThreshold(int cls, std::optional<double> t) {
  const int model = currentModel();
  // The class must be valid in the table as read, not in the derived one, and the model must carry
  // probabilities.
  const PredictionTable& read = tableAsRead();
  if (!isOpen() || cls < 0 || cls >= read.classCount || !read.hasProbabilities(model)) return false;
  const auto m = static_cast<std::size_t>(model);
  if (!t) {
    restorePredictions();
  } else if (read.classCount != 2) {
    // A new derived table is built only when the model or class changes; moving the threshold
    // alone redecides into the existing table_ from asReadTable_.
    if (!asReadTable_ || thresholdModel_ != model || thresholdClass_ != cls) {
      restorePredictions();
      PredictionTable decided = thresholdedTable(table_, model, cls, *t);
      asReadTable_ = std::move(table_);
      table_ = std::move(decided);
      // ROC files of the derived table keep the as-read number for class 0 and use the as-read
      // class count for class 1; e.g. class 2 of 4 gives ROC2.csv and ROC4.csv.
      rocNumbers_ = {cls, asReadTable_->classCount};
      thresholdModel_ = model;
      thresholdClass_ = cls;
    } else {
      decideAtThreshold(*asReadTable_, model, cls, *t, table_);  // only the threshold moved
    }
    threshold_ = t;
  } else {
    // A model's predictions are saved only on its first threshold, so later calls keep the as-read
    // values to restore; switching model restores the previous one first.
    if (thresholdModel_ != model) {
      restorePredictions();
      asRead_.reserve(table_.compounds.size());
      for (const Compound& c : table_.compounds) asRead_.emplace_back(c.predicted[m], c.confidence[m]);
      thresholdModel_ = model;
    }
    decideAtThreshold(table_, model, cls, *t, table_);
    threshold_ = t;
    thresholdClass_ = cls;
  }
  // Rebuilds view and matrix from the rewritten predictions.
  showModel(model);
  return true;
}
bool AnalysisSession::previousModel() { return selectModel(currentModel() - 1); }
bool AnalysisSession::nextModel() { return selectModel(currentModel() + 1); }

void AnalysisSession::reportMatrix(LineSink& out) const {
  results::reportMatrix(out, matrix_, table_.classLabels);
}

void AnalysisSession::reportClass(int cls, LineSink& out) {
  // Repeats of the last reported class are skipped until showModel, start or forgetReportedClass
  // clears reportedClass_.
  if (cls == reportedClass_) return;
  if (!isOpen() || cls < 0 || cls >= classCount()) return;
  results::reportClass(out, matrix_, rocCurve(cls), rocFilePath(cls), table_.classLabels,
                       csvTable_ ? RocFileFormat::Csv : RocFileFormat::Semicolons);
  reportedClass_ = cls;
}

void AnalysisSession::forgetReportedClass() { reportedClass_ = -1; }

RocCurve AnalysisSession::rocCurve(int cls) const { return results::rocCurve(table_, view_.model(), cls); }
std::string AnalysisSession::rocFilePath(int cls) const {
  // Without a mapping the class number itself is used, e.g. class 3 gives ROC3.csv.
  const int number = cls >= 0 && static_cast<std::size_t>(cls) < rocNumbers_.size()
                         ? rocNumbers_[static_cast<std::size_t>(cls)]
                         : cls;
  return sideFileFolder() + "ROC" + std::to_string(number) + ".csv";
}

std::string AnalysisSession::sideFileFolder() const {
  // An output folder, when set, always wins and gets a trailing slash.
  if (!outputFolder_.empty()) return outputFolder_.back() == '/' ? outputFolder_ : outputFolder_ + "/";
  if (!csvTable_ && !structureFile_.empty()) {
    // The error_code overload keeps a filesystem error from throwing; it counts as not a regular
    // file, and the table's folder is used.
    std::error_code ec;
    const std::string folder = folderOf(structureFile_);
    if (std::filesystem::is_regular_file(expandPath(structureFile_), ec) && !isSystemFolder(folder))
      return folder;
  }
  return folderOf(tablePath_);
}

std::string AnalysisSession::classLabel(int cls) const { return results::classLabel(table_, cls); }
std::optional<int> AnalysisSession::findClass(std::string_view text) const {
  return results::findClass(table_, text);
}

std::string AnalysisSession::currentIdText() const {
  const int index = currentIndex();
  // With no current compound the cursor position goes into the exception.
  if (index < 0) throw IndexError(cursor_.position());
  return idText(table_, static_cast<std::size_t>(index));
}

int AnalysisSession::currentIndex() const { return isOpen() ? view_.compoundAt(cursor_.position()) : -1; }

const std::vector<std::vector<std::int32_t>>& AnalysisSession::confusion() const { return matrix_.counts(); }

int AnalysisSession::cellCount(int experimental, int predicted) const {
  return view_.cell(experimental, predicted).count;
}

double AnalysisSession::accuracy() const { return matrix_.accuracy(); }
double AnalysisSession::balancedAccuracy() const { return matrix_.balancedAccuracy(); }
double AnalysisSession::recall(int cls) const { return matrix_.recall(cls); }
double AnalysisSession::precision(int cls) const { return matrix_.precision(cls); }
double AnalysisSession::fMeasure(int cls) const { return matrix_.fMeasure(cls); }
double AnalysisSession::mcc(int cls) const { return matrix_.mcc(cls); }

bool AnalysisSession::selectCell(int experimental, int predicted) {
  return isOpen() && cursor_.selectCell(view_, experimental, predicted);
}

CellRef AnalysisSession::currentCell() const {
  if (!isOpen()) return {};
  return {cursor_.experimental(), cursor_.predicted()};
}

bool AnalysisSession::firstInCell() { return isOpen() && cursor_.first(view_); }
bool AnalysisSession::lastInCell() { return isOpen() && cursor_.last(view_); }
bool AnalysisSession::previousInCell() { return isOpen() && cursor_.previous(view_); }
bool AnalysisSession::nextInCell() { return isOpen() && cursor_.next(view_); }

// position is a view position and must lie in the current cell's run, from first to last
// inclusive.
bool AnalysisSession::moveInCell(int position) {
  if (!isOpen()) return false;
  const CellRun run = view_.cell(cursor_.experimental(), cursor_.predicted());
  if (run.count == 0 || position < run.first || position > run.last) return false;
  cursor_.moveTo(position, cursor_.experimental(), cursor_.predicted());
  return true;
}

bool AnalysisSession::goToCompound(std::int32_t id) {
  if (!isOpen()) return false;
  const std::size_t m = static_cast<std::size_t>(view_.model());
  // Linear scan in view order; the first compound with that record id wins, and the cursor moves
  // to its cell under the current model.
  for (int position = 0; position < view_.size(); ++position) {
    const Compound& c = table_.compounds[static_cast<std::size_t>(view_.compoundAt(position))];
    if (c.id != id) continue;
    cursor_.moveTo(position, c.experimental, c.predicted[m]);
    return true;
  }
  return false;
}

bool AnalysisSession::goToCompound(std::string_view text) {
  if (!isOpen()) return false;
  // An id column is searched first; when nothing matches, text is tried as a record number.
  if (!table_.ids.empty()) {
    const std::size_t m = static_cast<std::size_t>(view_.model());
    for (int position = 0; position < view_.size(); ++position) {
      const std::size_t index = static_cast<std::size_t>(view_.compoundAt(position));
      if (table_.ids[index] != text) continue;
      const Compound& c = table_.compounds[index];
      cursor_.moveTo(position, c.experimental, c.predicted[m]);
      return true;
    }
  }
  std::int32_t id = 0;
  return tryParseInt(text, id) && goToCompound(id);
}

CompoundView AnalysisSession::current() const {
  if (!isOpen()) throw IndexError(cursor_.position());
  const Compound& c = table_.compounds[static_cast<std::size_t>(view_.compoundAt(cursor_.position()))];
  const std::size_t m = static_cast<std::size_t>(view_.model());
  return {c.id, c.experimental, c.predicted[m], c.confidence[m]};
}

int AnalysisSession::positionInCell() const {
  if (!isOpen()) return 0;
  // 1-based place in the cell: with the run starting at view position 10 and the cursor at 12,
  // this gives 3.
  return cursor_.position() - view_.cell(cursor_.experimental(), cursor_.predicted()).first + 1;
}

void AnalysisSession::vote(const std::vector<bool>& ticked, LineSink& out) {
  if (!isOpen()) return;
  // CSV tables get a CSV vote file; others also pass the structure file to the writer.
  if (csvTable_)
    writeCsvVote(out, table_, view_, ticked, voteFilePath());
  else
    writeVote(out, table_, view_, ticked, structureFile_, voteFilePath());
}

std::string AnalysisSession::voteFilePath() const {
  return sideFileFolder() + (csvTable_ ? "Vote.csv" : "Vote.txt");
}

}  // namespace results

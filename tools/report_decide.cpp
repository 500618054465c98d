/*
 * Decides a model's predictions from its probabilities at a given or optimised threshold, and
 * prints reliability bins. applyThreshold needs the session already opened, with the report's
 * start lines held back. It chooses the class through decidedClass, finds the threshold, prints
 * the start lines without their trailing matrix, swaps in the thresholded table and prints the new
 * matrix. runCalibration opens the table itself and collects the bins of each model that has
 * probabilities.
 */
#include "report_decide.h"

#include <algorithm>

#include "calibration.h"
#include "number_text.h"
#include "probability_columns.h"
#include "report_run.h"
#include "thresholds.h"

namespace tools {

namespace {

// The option named in error messages: --optimise when it was given, else --threshold.
std::string optionName(const ReportOptions& o) { return o.optimise ? "--optimise" : "--threshold"; }

std::string classList(const results::AnalysisSession& session) {
  std::string labels;
  for (int k = 0; k < session.classCount(); ++k) labels += (k ? ", " : "") + session.classLabel(k);
  return labels;
}

// The class whose probability the threshold is put on.
int decidedClass(const ReportOptions& o, const results::AnalysisSession& session) {
  const results::PredictionTable& table = session.table();
  const std::string option = optionName(o);
  // With more than two classes the first --class is decided against the rest; --positive is
  // refused and --class is required.
  if (table.classCount != 2) {
    if (o.csvColumns.positive)
      throw UsageError("--positive names the positive class of a table of two classes; this one has " +
                       std::to_string(table.classCount) + ": give the class with --class C");
    if (o.classes.empty())
      throw UsageError(option + ": the table has " + std::to_string(table.classCount) +
                       " classes: give the class to decide against the rest with --class C (" +
                       classList(session) + ")");
    return o.classes.front().cls;
  }
  // For two classes the order is: --class, then --positive, then the table's own positive class,
  // then a label guessed by defaultPositiveClass. --class and --positive must agree when both are
  // given.
  std::optional<int> named;
  if (o.csvColumns.positive) {
    named = session.findClass(*o.csvColumns.positive);
    if (!named)
      throw UsageError("--positive " + *o.csvColumns.positive + ": the table has no such class; its classes are " +
                       classList(session));
  }
  if (!o.classes.empty()) {
    if (named && *named != o.classes.front().cls)
      throw UsageError("--positive and --class name different classes: give one of them");
    return o.classes.front().cls;
  }
  if (named) return *named;
  if (table.positiveClass >= 0) return table.positiveClass;
  std::vector<std::string> labels;
  for (int k = 0; k < session.classCount(); ++k) labels.push_back(session.classLabel(k));
  // A negative result means no label could be chosen, so the user is asked for --positive.
  if (const int k = results::defaultPositiveClass(labels); k >= 0) return k;
  throw UsageError(option + ": which class is positive? Give --positive LABEL (" + classList(session) + ")");
}

}  // namespace

void applyThreshold(ReportOptions& o, results::AnalysisSession& session, const std::vector<std::string>& started,
                    results::LineSink& out) {
  // --model counts from 1; without it the first model (index 0) is used.
  const int model = o.model ? *o.model - 1 : 0;
  const results::PredictionTable& table = session.table();
  if (!table.hasProbabilities(model))
    throw UsageError(optionName(o) + ": model " + std::to_string(model + 1) +
                     " gives no probabilities, only predicted classes; a threshold needs per-class "
                     "probability columns");
  const int cls = decidedClass(o, session);
  double t = 0;
  if (o.optimise) {
    // optimalThreshold returns nothing when no compound has a probability for the class; that is
    // reported as a reader error, not a usage error.
    const results::ThresholdScores scores(table, model, cls);
    const auto best = results::optimalThreshold(scores, *o.optimise, o.costs);
    if (!best)
      throw results::Error("--optimise: no compound has a probability of class " + session.classLabel(cls) +
                           " under model " + std::to_string(model + 1));
    t = best->threshold;
    out.add("Threshold: " + results::formatGeneral(t) + " (" + results::thresholdCriterionName(*o.optimise) +
            "=" + results::formatGeneral(best->value) + ")");
  } else {
    t = *o.threshold;
  }
  // Start's lines end with the matrix of the table as read: the threshold's replaces it.
  std::vector<std::string> matrix;
  results::StringsSink matrixSink(matrix);
  session.reportMatrix(matrixSink);
  // Measures the matrix by printing it into a scratch list, then drops that many lines from the
  // end of started. E.g. 20 start lines and a 6-line matrix keep 14; a start shorter than the
  // matrix keeps none. This relies on started ending with exactly this matrix.
  const std::size_t keep = started.size() >= matrix.size() ? started.size() - matrix.size() : 0;
  out.addLines(std::vector<std::string>(started.begin(), started.begin() + static_cast<std::ptrdiff_t>(keep)));
  const bool againstRest = table.classCount != 2;
  // The class's ROC file keeps its name; the rest, never reported by the tool, takes the
  // number after the last class.
  std::vector<int> rocNumbers;
  // E.g. class 1 of 3 keeps ROC number 1, and "the rest" is numbered 3.
  if (againstRest) rocNumbers = {cls, table.classCount};
  session.replaceTable(results::thresholdedTable(table, model, cls, t), session.currentModel(),
                       std::move(rocNumbers));
  // The thresholded table has the decided class as class 0, so every class request is pointed
  // there.
  if (againstRest)
    for (ClassRequest& c : o.classes) c.cls = 0;
  // Prints the matrix again, now of the replaced table, after the kept start lines.
  session.reportMatrix(out);
}

int runCalibration(const ReportOptions& o, std::ostream& outStream, std::ostream& err) {
  results::AnalysisSession session;
  // openTable has already reported a failure; its exit code is passed on unchanged.
  if (const std::optional<int> failed = openTable(session, o, outStream, err)) return *failed;
  const results::PredictionTable& table = session.table();
  if (o.model && *o.model > table.modelCount)
    throw UsageError("--model " + std::to_string(*o.model) + ": the table has " + std::to_string(table.modelCount) +
                     (table.modelCount == 1 ? " model" : " models"));
  // Either only the model from --model or every model, both ends inclusive.
  const int first = o.model ? *o.model - 1 : 0, last = o.model ? *o.model - 1 : table.modelCount - 1;
  std::vector<std::string> lines;
  for (int m = first; m <= last; ++m)
    if (table.hasProbabilities(m)) {
      const std::vector<std::string> model = results::calibrationLines(table, m, o.bins);
      lines.insert(lines.end(), model.begin(), model.end());
    }
  if (lines.empty())
    throw UsageError(o.model ? "--calibration: model " + std::to_string(*o.model) + " gives no probabilities"
                             : std::string("--calibration: the table gives no probabilities"));
  results::StreamSink out(outStream);
  out.add(results::calibrationHeader());
  out.addLines(lines);
  return kExitOk;
}

}  // namespace tools

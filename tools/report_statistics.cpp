/*
 * Prints either a bootstrap comparison of two models or the statistics table for one model or for
 * all of them. runStatistics opens the table through openTable, checks the 1-based model numbers
 * from the options against the table's model count, and turns them into 0-based indices for the
 * results library. Each branch opens a progress stage sized to the bootstrap resamples it will run
 * and binds the stage's counter into the settings. It collects every line first and writes them to
 * out only after the stage's block has closed.
 */
#include "report_statistics.h"

#include <string>
#include <vector>

#include "analysis_session.h"
#include "comparison.h"
#include "report_run.h"
#include "statistics.h"

namespace tools {

namespace {

// Model numbers are 1-based: with modelCount 3, model 3 passes and model 4 throws with "the table
// has 3 models".
void checkModel(const char* option, std::int32_t model, int modelCount) {
  if (model > modelCount)
    throw UsageError(std::string(option) + " " + std::to_string(model) + ": the table has " +
                     std::to_string(modelCount) + (modelCount == 1 ? " model" : " models"));
}

}  // namespace

int runStatistics(const ReportOptions& o, std::ostream& outStream, std::ostream& err,
                  ProgressPrinter& progress) {
  results::AnalysisSession session;
  // A failed open has already been reported on err, so its exit status simply ends the run.
  if (const std::optional<int> failed = openTable(session, o, outStream, err)) return *failed;
  results::BootstrapSettings settings;
  settings.resamples = o.resamples;
  if (o.seed) settings.seed = *o.seed;
  results::StreamSink out(outStream);
  const int modelCount = session.modelCount();
  const results::PredictionTable& table = session.table();

  if (o.compare) {
    if (modelCount < 2) throw UsageError("--compare: the table has only one model");
    checkModel("--compare", o.compare->first, modelCount);
    checkModel("--compare", o.compare->second, modelCount);
    std::vector<std::string> lines;
    {
      // The stage is scoped to this block so that it has ended before the collected lines reach
      // out.
      const ProgressPrinter::Stage stage =
          progress.stage("Bootstrap resamples", static_cast<std::size_t>(settings.resamples));
      settings.resamplesDone = stage.counter();
      // The options hold 1-based model numbers; compareModels takes 0-based indices, so --compare
      // 1,3 becomes 0 and 2.
      lines = results::comparisonLines(
          results::compareModels(table, o.compare->first - 1, o.compare->second - 1, settings));
    }
    out.addLines(lines);
    return kExitOk;
  }
  if (o.model) checkModel("--model", *o.model, modelCount);
  // With --model 2, first and last are both 1; without --model, every model from 0 to modelCount-1
  // is run.
  const int first = o.model ? *o.model - 1 : 0, last = o.model ? *o.model - 1 : modelCount - 1;
  // A model with probabilities runs a second bootstrap for their rows.
  std::size_t runs = 0;
  for (int model = first; model <= last; ++model) runs += table.hasProbabilities(model) ? 2 : 1;
  std::vector<std::string> lines{results::statisticsHeader()};
  {
    // The stage's total counts every bootstrap run: three models, one of them with probabilities,
    // at 1000 resamples make 4000.
    const ProgressPrinter::Stage stage =
        progress.stage("Bootstrap resamples", runs * static_cast<std::size_t>(settings.resamples));
    settings.resamplesDone = stage.counter();
    for (int model = first; model <= last; ++model)
      for (const results::StatisticsRow& row : results::statisticsRows(table, model, settings, o.bins))
        lines.push_back(results::statisticsLine(row));
  }
  out.addLines(lines);
  return kExitOk;
}

}  // namespace tools

#include "report_statistics.h"

#include <string>

#include "analysis_session.h"
#include "comparison.h"
#include "report_run.h"
#include "statistics.h"

namespace tools {

namespace {

void checkModel(const char* option, std::int32_t model, int modelCount) {
  if (model > modelCount)
    throw UsageError(std::string(option) + " " + std::to_string(model) + ": the table has " +
                     std::to_string(modelCount) + (modelCount == 1 ? " model" : " models"));
}

}  // namespace

int runStatistics(const ReportOptions& o, std::ostream& outStream, std::ostream& err) {
  results::AnalysisSession session;
  if (const std::optional<int> failed = openTable(session, o, outStream, err)) return *failed;
  results::BootstrapSettings settings;
  settings.resamples = o.resamples;
  if (o.seed) settings.seed = *o.seed;
  results::StreamSink out(outStream);
  const int modelCount = session.modelCount();

  if (o.compare) {
    if (modelCount < 2) throw UsageError("--compare: the table has only one model");
    checkModel("--compare", o.compare->first, modelCount);
    checkModel("--compare", o.compare->second, modelCount);
    out.addLines(results::comparisonLines(
        results::compareModels(session.table(), o.compare->first - 1, o.compare->second - 1, settings)));
    return kExitOk;
  }
  if (o.model) checkModel("--model", *o.model, modelCount);
  out.add(results::statisticsHeader());
  const int first = o.model ? *o.model - 1 : 0, last = o.model ? *o.model - 1 : modelCount - 1;
  for (int model = first; model <= last; ++model)
    for (const results::StatisticsRow& row : results::statisticsRows(session.table(), model, settings, o.bins))
      out.add(results::statisticsLine(row));
  return kExitOk;
}

}  // namespace tools

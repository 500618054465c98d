#include "report_run.h"

#include <filesystem>
#include <string>
#include <vector>

#include "analysis_session.h"
#include "report_plot.h"
#include "report_structures.h"

namespace qmreport {

namespace {

// Every number the command line names must exist in the table just read; otherwise nothing
// after Start runs.
void checkRanges(const ReportOptions& o, const results::AnalysisSession& session) {
  const int modelCount = session.modelCount(), classCount = session.classCount();
  auto models = [&] { return std::to_string(modelCount) + (modelCount == 1 ? " model" : " models"); };
  if (o.model && *o.model > modelCount)
    throw UsageError("--model " + std::to_string(*o.model) + ": the table has " + models());
  for (const ClassRequest& c : o.classes)
    if (!c.all && c.cls >= classCount)
      throw UsageError("--class " + std::to_string(c.cls) + ": the table has classes 0 to " +
                       std::to_string(classCount - 1));
  if (o.vote)
    for (std::int32_t m : o.vote->models)
      if (m > modelCount)
        throw UsageError("--vote: model " + std::to_string(m) + " is not in the table, which has " +
                         models());
}

// The table part, as the window's buttons run it; the structure file it settles on.
// A --plot is drawn last, from the same session; plotStatus takes its exit status.
std::string runTable(const ReportOptions& o, results::LineSink& out, std::ostream& outStream,
                     std::ostream& err, int& plotStatus) {
  results::AnalysisSession session;
  session.start(o.table, o.format, o.structureFile, out);
  checkRanges(o, session);
  // A model switch writes the banner and then the matrix report; the tool leaves the banner out.
  if (o.model) {
    session.selectModel(*o.model - 1);
    session.reportMatrix(out);
  }
  for (const ClassRequest& c : o.classes) {
    if (c.all)
      for (int k = 0; k < session.classCount(); ++k) session.reportClass(k, out);
    else
      session.reportClass(c.cls, out);
  }
  if (o.vote) {
    std::vector<bool> ticked(static_cast<std::size_t>(session.modelCount()), o.vote->all);
    for (std::int32_t m : o.vote->models) ticked[static_cast<std::size_t>(m - 1)] = true;
    session.vote(ticked, out);
  }
  if (o.plot) plotStatus = runPlot(session, o, outStream, err);
  return session.structureFile();
}

}  // namespace

int runReport(const ReportOptions& o, std::ostream& outStream, std::ostream& err, bool showProgress) {
  results::StreamSink out(outStream);
  std::string structureFile = o.structureFile.value_or("");
  int plotStatus = kExitOk;
  if (!o.table.empty()) {
    try {
      structureFile = runTable(o, out, outStream, err, plotStatus);
    } catch (const results::Error& e) {
      outStream.flush();
      err << e.what() << '\n';
      return kExitFileError;
    }
  }
  if (plotStatus != kExitOk) return plotStatus;
  if (!o.formulas && !o.drawId) return kExitOk;

  const std::string path = structureFile.empty() ? std::string() : results::expandPath(structureFile);
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    outStream.flush();
    err << "Warning: File " << structureFile << " does not exist." << '\n';
    return kExitFileError;
  }
  outStream.flush();  // the report so far stands before any message of the viewer
  LoadedSdFile sd(path, err);
  if (o.formulas) runFormulas(sd, outStream, err, showProgress);
  if (o.drawId) return runDraw(sd, o, outStream, err);
  return kExitOk;
}

}  // namespace qmreport

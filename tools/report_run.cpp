#include "report_run.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analysis_session.h"
#include "number_text.h"
#include "progress_printer.h"
#include "record_pairing.h"
#include "report_decide.h"
#include "report_export.h"
#include "report_map.h"
#include "report_plot.h"
#include "report_statistics.h"
#include "report_structures.h"
#include "report_why.h"

namespace tools {

namespace {

// Every number the command line names must exist in the table just read; otherwise nothing
// after Start runs.
void checkRanges(ReportOptions& o, const results::AnalysisSession& session) {
  const int modelCount = session.modelCount(), classCount = session.classCount();
  auto models = [&] { return std::to_string(modelCount) + (modelCount == 1 ? " model" : " models"); };
  if (o.model && *o.model > modelCount)
    throw UsageError("--model " + std::to_string(*o.model) + ": the table has " + models());
  for (ClassRequest& c : o.classes) {
    if (!c.pending) continue;
    const auto k = session.findClass(c.text);
    if (!k) {
      std::string labels;
      for (int j = 0; j < classCount; ++j) labels += (j ? ", " : "") + session.classLabel(j);
      throw UsageError("--class " + c.text + ": the table has no such class; its classes are " + labels);
    }
    c.cls = *k;
  }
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

// --out-dir's folder, made when it is missing; FileCreateError when that cannot be done.
std::string outputFolder(const std::string& folder) {
  std::error_code made, found;
  std::filesystem::create_directories(folder, made);
  if (!std::filesystem::is_directory(folder, found))
    throw results::FileCreateError(folder, made ? made.message() : std::string(std::strerror(ENOTDIR)));
  return folder;
}

// The table part, as the window's buttons run it; the structure file it settles on.
// An export and a --plot come last, from the same session; plotStatus takes their exit status.
std::string runTable(ReportOptions o, results::LineSink& out, std::ostream& outStream, std::ostream& err,
                     int& plotStatus, std::optional<SmilesColumn>& smiles,
                     std::optional<results::PredictionTable>& drawTable) {
  results::AnalysisSession session;
  session.setCsvColumns(o.csvColumns);
  if (o.outDir) session.setOutputFolder(outputFolder(*o.outDir));
  // A threshold replaces the matrix of Start's lines: they wait until it is decided.
  const bool decided = o.threshold || o.optimise;
  std::vector<std::string> started;
  results::StringsSink startSink(started);
  try {
    session.start(o.table, o.format, o.structureFile, decided ? startSink : out);
  } catch (...) {
    out.addLines(started);
    throw;
  }
  printNotices(session, outStream, err);
  checkRanges(o, session);
  if (decided) applyThreshold(o, session, started, out);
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
  // Only the structure actions read the column: a copy of it for every report would be waste.
  if ((o.formulas || o.drawText) && !session.table().smiles.empty()) smiles.emplace(session.table());
  // --draw names a compound of the table; its record is known once the SD file is read.
  if (o.drawText && session.table().smiles.empty()) drawTable = session.table();
  if (o.exportOut) plotStatus = runExport(session, o, out, outStream, err);
  if (o.plot && plotStatus == kExitOk) plotStatus = runPlot(session, o, outStream, err);
  return session.structureFile();
}

// The progress line's delay; QUILLMARK_PROGRESS_AFTER_MS sets it (0: at once, as the tests
// need to see it on a short run).
ProgressPrinter::Timing progressTiming() {
  ProgressPrinter::Timing timing;
  std::int32_t ms = 0;
  if (const char* v = std::getenv("QUILLMARK_PROGRESS_AFTER_MS"); v && results::tryParseInt(v, ms) && ms >= 0)
    timing.after = std::chrono::milliseconds(ms);
  return timing;
}

}  // namespace

std::optional<int> openTable(results::AnalysisSession& session, const ReportOptions& o, std::ostream& out,
                             std::ostream& err) {
  try {
    session.setCsvColumns(o.csvColumns);
    session.open(o.table, *o.format);
    printNotices(session, out, err);
  } catch (const results::Error& e) {
    return tableFailure(e, out, err);
  }
  return std::nullopt;
}

void printNotices(const results::AnalysisSession& session, std::ostream& out, std::ostream& err) {
  const std::vector<std::string> notices = session.notices();
  if (notices.empty()) return;
  out.flush();
  for (const std::string& line : notices) err << line << '\n';
}

int runReport(const ReportOptions& o, std::ostream& outStream, std::ostream& err, bool showProgress) {
  showProgress = showProgress && !o.quiet;
  ProgressPrinter progress(err,
                           showProgress && (o.stats || o.compare || o.why.action || o.mapCsv || o.mapImage),
                           progressTiming());
  if (o.stats || o.compare) return runStatistics(o, outStream, err, progress);
  if (o.calibration) return runCalibration(o, outStream, err);
  if (o.why.action) return runWhy(o, outStream, err, progress);
  if (o.mapCsv || o.mapImage) return runMap(o, outStream, err, progress);
  results::StreamSink out(outStream);
  std::string structureFile = o.structureFile.value_or("");
  std::optional<SmilesColumn> smiles;
  std::optional<results::PredictionTable> drawTable;
  int plotStatus = kExitOk;
  if (!o.table.empty()) {
    try {
      structureFile = runTable(o, out, outStream, err, plotStatus, smiles, drawTable);
    } catch (const results::Error& e) {
      return tableFailure(e, outStream, err);
    }
  }
  if (plotStatus != kExitOk) return plotStatus;
  if (!o.formulas && !o.drawText) return kExitOk;
  // A table with a SMILES column gives the structures itself; an SD file only without one.
  if (smiles) {
    outStream.flush();
    if (o.formulas) runSmilesFormulas(*smiles, outStream, err, showProgress);
    if (o.drawText) return runSmilesDraw(*smiles, o, outStream, err);
    return kExitOk;
  }
  const bool drawById = drawTable && !drawTable->ids.empty();
  if (o.drawText && !o.drawId && !drawById)
    throw UsageError("--draw: expected a number from 1 on, got \"" + *o.drawText + "\"");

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
  if (!o.drawText) return kExitOk;
  if (!drawTable) return runDraw(sd, o, outStream, err);
  const tools::RecordPairing pairing = tools::pairRecords(*drawTable, sd.file);
  for (const std::string& warning : pairing.warnings) err << "Warning: " << warning << '\n';
  ReportOptions drawn = o;
  const auto& ids = drawTable->ids;
  if (const auto it = std::find(ids.begin(), ids.end(), *o.drawText); it != ids.end()) {
    const auto k = static_cast<std::size_t>(it - ids.begin());
    if (const auto n = std::count(ids.begin(), ids.end(), *o.drawText); n > 1)
      throw UsageError("--draw " + *o.drawText + ": " + std::to_string(n) + " compounds of the table have this id");
    drawn.drawId = pairing.record(k);
    if (*drawn.drawId < 1)
      throw UsageError("--draw " + *o.drawText + ": the SD file has no record of this compound");
  } else if (!o.drawId) {
    throw UsageError("--draw " + *o.drawText + ": the table has no compound with this id");
  }
  return runDraw(sd, drawn, outStream, err);
}

}  // namespace tools

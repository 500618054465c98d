/*
 * Writes a chosen list of compounds of the current model to a file. runExport takes the compounds
 * of an --export-cell cell, resolved by resolveCell, or else the wrong predictions. Only for an SD
 * file does it open structures, from the table's SMILES or its SD file, and it reports their
 * pairing warnings before writing. Success prints one line on out; open and write errors become
 * kExitFileError with the message on err.
 */
#include "report_export.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "compound_export.h"
#include "compound_lists.h"
#include "paths.h"
#include "report_run.h"
#include "table_structures.h"

namespace tools {

namespace {

// EXP,PRED where either may be a label holding a comma: the first split that names two classes.
std::pair<int, int> resolveCell(const results::AnalysisSession& session, const std::string& text) {
  // Tries each comma from left to right, because either label may contain a comma. With the
  // classes "a,b" and "c", the text "a,b,c" fails at "a" / "b,c" and resolves at "a,b" / "c".
  for (auto comma = text.find(','); comma != std::string::npos; comma = text.find(',', comma + 1)) {
    const std::string pred = text.substr(comma + 1);
    const auto e = session.findClass(text.substr(0, comma));
    // "none" maps to classCount, the column index of the compounds without a prediction.
    const auto p = pred == "none" ? std::optional<int>(session.classCount()) : session.findClass(pred);
    if (e && p) return {*e, *p};
  }
  std::string labels;
  for (int j = 0; j < session.classCount(); ++j) labels += (j ? ", " : "") + session.classLabel(j);
  throw UsageError("--export-cell " + text + ": the table has no such cell; its classes are " + labels +
                   " (PRED may also be none)");
}

}  // namespace

int runExport(const results::AnalysisSession& session, const ReportOptions& o, results::LineSink& out,
              std::ostream& outStream, std::ostream& err) {
  std::vector<std::int32_t> compounds;
  if (o.exportCell) {
    const auto [experimental, predicted] = resolveCell(session, *o.exportCell);
    compounds = results::cellCompounds(session.modelView(), experimental, predicted);
  } else {
    compounds = results::wrongPredictions(session.modelView());
  }
  const std::string& path = o.exportOut.value();
  // Flushes standard output first, so lines already written appear before the message.
  auto failure = [&](const std::string& message) {
    outStream.flush();
    err << message << '\n';
    return kExitFileError;
  };
  try {
    std::shared_ptr<const tools::TableStructures> structures;
    // Structures only for an SD export: a table's SMILES column, else its SD file.
    if (tools::exportFormatOf(path) == tools::ExportFormat::Sd) {
      const std::string& named = session.structureFile();
      // An empty path is passed when no SD file is named, leaving the SMILES column as the only
      // source.
      const std::string sdPath = named.empty() ? std::string() : results::expandPath(named);
      structures = tools::TableStructures::open(session.table(), sdPath, [&](molview::MessageKind, const std::string& text) {
        outStream.flush();
        err << text << '\n';
      });
      // A null result means there is no structure source; the message depends on whether an SD
      // file was named.
      if (!structures)
        return failure("Cannot export the compounds as an SD file: " +
                       (named.empty() ? std::string("the table has no SMILES column and names no SD file")
                                      : "the SD file \"" + named + "\" does not exist") +
                       " (give --sdf PATH, or export to a .csv file)");
      warnOfPairing(*structures, outStream, err);
    }
    const tools::ExportResult r = tools::exportCompounds(session, compounds, structures.get(), path);
    out.add(tools::exportedLine(r.written, path));
    if (!r.warning.empty()) {
      outStream.flush();
      err << r.warning << '\n';
    }
  } catch (const quillmark::Error& e) {
    return failure(e.what());
  }
  return kExitOk;
}

}  // namespace tools

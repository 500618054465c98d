// Exports of a list of compounds (a cell, the wrong predictions, the window's ticked ones) as an
// SD file or a CSV file, with each compound's id, classes, confidence and model. Shared by the
// window and quillmark-report: it joins the results' table to molview's structures, which never
// meet otherwise.
//
// Typical use:
//   const auto cell = results::cellCompounds(session.modelView(), exp, pred);
//   const ExportResult r = exportCompounds(session, cell, structures.get(), path);
//   if (!r.warning.empty()) show(r.warning);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis_session.h"
#include "prediction_table.h"
#include "quillmark_error.h"
#include "table_structures.h"

namespace tools {

enum class ExportFormat { Sd, Csv };

// By the file name's extension, any case: ".sdf" and ".sd" SD, ".csv" CSV; none otherwise.
std::optional<ExportFormat> exportFormatOf(const std::string& path);

// An SD export without any structure source; the message says what to give.
class ExportError : public quillmark::Error {
public:
  using quillmark::Error::Error;
};

// One compound's values as the reports show them.
struct ExportRow {
  std::string id;            // the table's id text, else the id number
  std::string experimental;  // the class label, else the class number
  std::string predicted;     // likewise; empty for no prediction
  std::string confidence;    // the reports' number format
  std::string model;         // the model's column name, else its 1-based number
};

// Compound `index` (into table.compounds) under `model` (0-based).
ExportRow exportRow(const results::PredictionTable& table, int model, std::int32_t index);

// An export's text and what it could not give a structure.
struct ExportText {
  std::string text;
  std::int64_t records = 0;
  // Compounds whose record cannot be read (written as it stands), that have no record (an empty
  // structure), or whose SMILES cannot be read (an empty structure); the first one's id.
  std::int64_t withoutStructure = 0;
  std::string firstWithoutStructure;
};

// The SD file: each compound's record (or a molfile of its SMILES), then the data items ID,
// EXPERIMENTAL, PREDICTED, CONFIDENCE and MODEL. ExportError without structures (null).
ExportText sdExportText(const results::PredictionTable& table, int model,
                        const std::vector<std::int32_t>& compounds, const TableStructures* structures);

// The CSV file: header id,experimental,predicted,confidence,model (and smiles when the table has
// a SMILES column), fields quoted when they hold a comma, a quote, CR or LF; LF line ends.
ExportText csvExportText(const results::PredictionTable& table, int model,
                         const std::vector<std::int32_t>& compounds);

struct ExportResult {
  std::int64_t written = 0;  // compounds written
  std::string warning;       // one line, empty when every compound had its structure
};

// Writes the export in the format of the path's extension, complete or not at all.
// ExportError for an extension that is no export format or an SD export without a structure
// source; results::FileCreateError when the file cannot be written.
ExportResult exportCompounds(const results::PredictionTable& table, int model,
                             const std::vector<std::int32_t>& compounds, const TableStructures* structures,
                             const std::string& path);
// The same under the session's current model.
ExportResult exportCompounds(const results::AnalysisSession& session,
                             const std::vector<std::int32_t>& compounds, const TableStructures* structures,
                             const std::string& path);

// The line that reports a finished export: "N compounds exported to file: PATH".
std::string exportedLine(std::int64_t written, const std::string& path);

// The warning line for compounds without their structure; empty when there are none.
std::string warningLine(const ExportText& text);

}  // namespace tools

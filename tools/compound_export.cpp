#include "compound_export.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <exception>

#include "class_labels.h"
#include "molfile_reader.h"
#include "molfile_writer.h"
#include "number_text.h"
#include "read_errors.h"
#include "sd_record_writer.h"
#include "text_file.h"

namespace qmexport {

namespace {

std::string lowerExtension(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto dot = name.find_last_of('.');
  std::string e = dot == std::string::npos ? std::string() : name.substr(dot);
  for (auto& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return e;
}

void noteMissing(ExportText& t, const std::string& id) {
  if (t.withoutStructure++ == 0) t.firstWithoutStructure = id;
}

void appendCsvField(std::string& out, const std::string& field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// The record's lines as they stand; counted when the molfile reader cannot read them.
void appendSdRecord(ExportText& t, const molview::StructureFile& file, std::int32_t record,
                    const std::string& id, molview::Molecule& scratch) {
  const auto [first, end] = file.recordLines(record);
  bool readable = false;
  try {
    readable = molview::readSdRecord(file.lines(), first, end, record, scratch, {});
  } catch (const std::exception&) {
    readable = false;
  }
  if (!readable) noteMissing(t, id);
  molview::appendRecordLines(t.text, file.lines(), first, end);
}

void appendSmilesMolfile(ExportText& t, molview::SmilesStructures& smiles, std::size_t k,
                         const std::string& id) {
  try {
    molview::appendMolfile(t.text, *smiles.molecule(k), id);
    return;
  } catch (const molview::SmilesError&) {
  } catch (const std::out_of_range&) {
  }
  noteMissing(t, id);
  molview::appendEmptyMolfile(t.text, id);
}

}  // namespace

std::optional<ExportFormat> exportFormatOf(const std::string& path) {
  const std::string e = lowerExtension(path);
  if (e == ".sdf" || e == ".sd") return ExportFormat::Sd;
  if (e == ".csv") return ExportFormat::Csv;
  return std::nullopt;
}

ExportRow exportRow(const results::PredictionTable& table, int model, std::int32_t index) {
  const results::Compound& c = table.compounds.at(static_cast<std::size_t>(index));
  const auto m = static_cast<std::size_t>(model);
  ExportRow row;
  row.id = results::idText(table, static_cast<std::size_t>(index));
  row.experimental = results::classLabel(table, c.experimental);
  const std::int32_t predicted = c.predicted[m];
  if (predicted >= 0 && predicted < table.classCount) row.predicted = results::classLabel(table, predicted);
  row.confidence = results::formatGeneral(c.confidence[m]);
  row.model = m < table.modelNames.size() && !table.modelNames[m].empty() ? table.modelNames[m]
                                                                          : std::to_string(model + 1);
  return row;
}

ExportText sdExportText(const results::PredictionTable& table, int model,
                        const std::vector<std::int32_t>& compounds, StructureSource source) {
  if (!source.smiles && !source.sdFile)
    throw ExportError(
        "The compounds cannot be exported as an SD file: the table has no SMILES column and no SD file "
        "is loaded (export to a .csv file, or give the SD file)");
  ExportText t;
  molview::Molecule scratch;
  for (const std::int32_t index : compounds) {
    const ExportRow row = exportRow(table, model, index);
    if (source.smiles) {
      appendSmilesMolfile(t, *source.smiles, static_cast<std::size_t>(index), row.id);
    } else {
      const std::int32_t record = table.compounds[static_cast<std::size_t>(index)].id;
      if (record >= 1 && record <= source.sdFile->recordCount()) {
        appendSdRecord(t, *source.sdFile, record, row.id, scratch);
      } else {
        noteMissing(t, row.id);
        molview::appendEmptyMolfile(t.text, row.id);
      }
    }
    const std::array<molview::DataItem, 5> items{{{"ID", row.id},
                                                  {"EXPERIMENTAL", row.experimental},
                                                  {"PREDICTED", row.predicted},
                                                  {"CONFIDENCE", row.confidence},
                                                  {"MODEL", row.model}}};
    molview::appendDataItemsAndEnd(t.text, items);
    ++t.records;
  }
  return t;
}

ExportText csvExportText(const results::PredictionTable& table, int model,
                         const std::vector<std::int32_t>& compounds) {
  const bool withSmiles = !table.smiles.empty();
  ExportText t;
  t.text = withSmiles ? "id,experimental,predicted,confidence,model,smiles\n"
                      : "id,experimental,predicted,confidence,model\n";
  for (const std::int32_t index : compounds) {
    const ExportRow row = exportRow(table, model, index);
    for (const std::string* field :
         {&row.id, &row.experimental, &row.predicted, &row.confidence, &row.model}) {
      appendCsvField(t.text, *field);
      t.text += ',';
    }
    t.text.pop_back();
    if (withSmiles) {
      t.text += ',';
      const auto k = static_cast<std::size_t>(index);
      appendCsvField(t.text, k < table.smiles.size() ? table.smiles[k] : std::string());
    }
    t.text += '\n';
    ++t.records;
  }
  return t;
}

std::string warningLine(const ExportText& t) {
  if (t.withoutStructure == 0) return {};
  return "Warning: " + std::to_string(t.withoutStructure) +
         (t.withoutStructure == 1 ? " compound" : " compounds") +
         " exported without a readable structure (the first: " + t.firstWithoutStructure + ")";
}

ExportResult exportCompounds(const results::PredictionTable& table, int model,
                             const std::vector<std::int32_t>& compounds, StructureSource source,
                             const std::string& path) {
  const auto format = exportFormatOf(path);
  if (!format) throw ExportError("The export file name must end in .sdf, .sd or .csv: \"" + path + "\"");
  const ExportText t = *format == ExportFormat::Sd ? sdExportText(table, model, compounds, source)
                                                   : csvExportText(table, model, compounds);
  results::saveTextAtomic(path, t.text);
  return {t.records, warningLine(t)};
}

ExportResult exportCompounds(const results::AnalysisSession& session,
                             const std::vector<std::int32_t>& compounds, StructureSource source,
                             const std::string& path) {
  return exportCompounds(session.table(), session.currentModel(), compounds, source, path);
}

}  // namespace qmexport

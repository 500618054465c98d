#include "compound_export.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <exception>
#include <new>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>

#include "class_labels.h"
#include "csv_table_reader.h"
#include "field_parse.h"
#include "molfile_reader.h"
#include "molfile_writer.h"
#include "number_text.h"
#include "parallel_for.h"
#include "paths.h"
#include "read_errors.h"
#include "sd_record_writer.h"
#include "text_file.h"

namespace tools {

namespace {

void noteMissing(ExportText& t, const std::string& id) {
  if (t.withoutStructure++ == 0) t.firstWithoutStructure = id;
}

void appendSmilesMolfile(std::string& out, ExportText& t, const TableStructures& structures, std::size_t k,
                         const std::string& id) {
  if (const TableStructures::Structure s = structures.molecule(k); s.molecule) {
    molview::appendMolfile(out, *s.molecule, id);
    return;
  }
  noteMissing(t, id);
  molview::appendEmptyMolfile(out, id);
}

// Where the line that starts at `from` ends, and where the next line starts (LF, CR or CR LF).
std::pair<std::size_t, std::size_t> lineEnd(std::string_view text, std::size_t from) {
  std::size_t eol = from;
  while (eol < text.size() && text[eol] != '\n' && text[eol] != '\r') ++eol;
  if (eol == text.size()) return {eol, eol};
  return {eol, text[eol] == '\r' && eol + 1 < text.size() && text[eol + 1] == '\n' ? eol + 2 : eol + 1};
}

// The part of a record's text that the molfile reader looks at: the header, counts line, atom
// and bond lines, as many as the counts line says. The whole text when the counts cannot be
// read or the record is shorter, so that the reader decides as it would on the whole record.
// (Leaves out the data items, often most of a record.)
std::string_view connectionTable(std::string_view text) {
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) start = lineEnd(text, start).second;
  const auto [countsEnd, afterCounts] = lineEnd(text, start);
  const std::string_view counts = text.substr(start, countsEnd - start);
  const auto atoms = molview::readI32Field(counts, 1, 3), bonds = molview::readI32Field(counts, 4, 6);
  if (!atoms || !bonds || *atoms < 0 || *bonds < 0) return text;
  std::size_t next = afterCounts, end = countsEnd;
  for (std::int64_t n = std::int64_t{*atoms} + *bonds; n > 0; --n) {
    if (next >= text.size()) return text;
    std::tie(end, next) = lineEnd(text, next);
  }
  return text.substr(0, end);
}

// Whether each record (its text; record number 0: none) can be read by the molfile reader, on
// every CPU the process may use: this check is most of an export's work, and the text written does not
// depend on it. Each thread reads from its own copy of a record's lines.
std::vector<std::uint8_t> readableRecords(const std::vector<std::string_view>& texts,
                                          const std::vector<std::int32_t>& records) {
  std::vector<std::uint8_t> readable(texts.size(), 0);
  auto check = [&](std::size_t from, std::size_t to) {
    molview::TextLines lines;
    molview::Molecule scratch;
    for (std::size_t i = from; i < to; ++i) {
      if (records[i] <= 0) continue;
      try {
        lines.setText(connectionTable(texts[i]));
        readable[i] = molview::readSdRecord(lines, 0, lines.count(), records[i], scratch, {});
      } catch (const std::bad_alloc&) {
        throw;  // not the record's fault: the export fails
      } catch (const std::exception&) {
        readable[i] = 0;
      }
    }
  };
  quillmark::parallelFor(texts.size(), {.chunk = 64}, check);
  return readable;
}

struct TextOut {
  std::string& text;
  void reserve(std::size_t size) { text.reserve(size); }
  void write(std::string_view piece) { text.append(piece); }
};

struct FileOut {
  results::AtomicFileWriter& file;
  void reserve(std::size_t) {}
  void write(std::string_view piece) { file.write(piece); }
};

void appendItems(std::string& out, const ExportRow& row) {
  const std::array<molview::DataItem, 5> items{{{"ID", row.id},
                                                {"EXPERIMENTAL", row.experimental},
                                                {"PREDICTED", row.predicted},
                                                {"CONFIDENCE", row.confidence},
                                                {"MODEL", row.model}}};
  molview::appendDataItemsAndEnd(out, items);
}

void requireSource(const TableStructures* structures) {
  if (!structures)
    throw ExportError(
        "The compounds cannot be exported as an SD file: the table has no SMILES column and no SD file "
        "is loaded (export to a .csv file, or give the SD file)");
}

// The SD export written to `out` one record at a time; what it counts goes to t.
template <class Out>
void writeSd(Out& out, const results::PredictionTable& table, int model,
             const std::vector<std::int32_t>& compounds, const TableStructures* structures, ExportText& t) {
  requireSource(structures);
  std::string piece;
  if (structures->hasSmiles()) {
    for (const std::int32_t index : compounds) {
      const ExportRow row = exportRow(table, model, index);
      piece.clear();
      appendSmilesMolfile(piece, t, *structures, static_cast<std::size_t>(index), row.id);
      appendItems(piece, row);
      out.write(piece);
      ++t.records;
    }
    return;
  }
  // Each compound's record number (0: none in the file) and the record's text.
  const molview::StructureFile& file = *structures->sdFile();
  const molview::TextLines& lines = file.lines();
  std::vector<std::int32_t> records(compounds.size(), 0);
  std::vector<std::string_view> texts(compounds.size());
  for (std::size_t i = 0; i < compounds.size(); ++i) {
    const std::int32_t record = structures->record(static_cast<std::size_t>(compounds[i]));
    if (record < 1 || record > file.recordCount()) continue;
    records[i] = record;
    const auto [first, end] = file.recordLines(record);
    if (first >= end) continue;
    const char* begin = lines[first].data();
    const std::string_view last = lines[end - 1];
    texts[i] = std::string_view(begin, static_cast<std::size_t>(last.data() + last.size() - begin));
  }
  std::size_t size = 0;
  for (const std::string_view text : texts) size += text.size() + 300;  // with the data items
  out.reserve(size);
  std::vector<std::uint8_t> readable;
  std::exception_ptr checkFailed;
  {
    // The records are checked while they are written.
    std::jthread checker([&] {
      try {
        readable = readableRecords(texts, records);
      } catch (...) {
        checkFailed = std::current_exception();
      }
    });
    for (std::size_t i = 0; i < compounds.size(); ++i) {
      const ExportRow row = exportRow(table, model, compounds[i]);
      piece.clear();
      if (records[i] > 0) {
        const auto [first, end] = file.recordLines(records[i]);
        molview::appendRecordLines(piece, lines, first, end);
      } else {
        molview::appendEmptyMolfile(piece, row.id);
      }
      appendItems(piece, row);
      out.write(piece);
      ++t.records;
    }
  }
  if (checkFailed) std::rethrow_exception(checkFailed);
  for (std::size_t i = 0; i < compounds.size(); ++i)
    if (!readable[i]) noteMissing(t, results::idText(table, static_cast<std::size_t>(compounds[i])));
}

}  // namespace

std::optional<ExportFormat> exportFormatOf(const std::string& path) {
  const std::string e = results::lowerExtensionOf(path);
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
                        const std::vector<std::int32_t>& compounds, const TableStructures* structures) {
  ExportText t;
  TextOut out{t.text};
  writeSd(out, table, model, compounds, structures, t);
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
    // Text fields are kept from running as formulas in a spreadsheet; the confidence is a number.
    t.text += results::csvTextField(row.id) + ',' + results::csvTextField(row.experimental) + ',' +
              results::csvTextField(row.predicted) + ',' + results::csvField(row.confidence) + ',' +
              results::csvTextField(row.model);
    if (withSmiles) {
      t.text += ',';
      const auto k = static_cast<std::size_t>(index);
      if (k < table.smiles.size()) t.text += results::csvTextField(table.smiles[k]);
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
                             const std::vector<std::int32_t>& compounds, const TableStructures* structures,
                             const std::string& path) {
  const auto format = exportFormatOf(path);
  if (!format) throw ExportError("The export file name must end in .sdf, .sd or .csv: \"" + path + "\"");
  if (*format == ExportFormat::Csv) {
    const ExportText t = csvExportText(table, model, compounds);
    results::saveTextAtomic(path, t.text);
    return {t.records, warningLine(t)};
  }
  // A large SD export goes to the file as it is made, never held whole.
  requireSource(structures);
  ExportText t;
  results::AtomicFileWriter file(path);
  FileOut out{file};
  writeSd(out, table, model, compounds, structures, t);
  file.commit();
  return {t.records, warningLine(t)};
}

ExportResult exportCompounds(const results::AnalysisSession& session,
                             const std::vector<std::int32_t>& compounds, const TableStructures* structures,
                             const std::string& path) {
  return exportCompounds(session.table(), session.currentModel(), compounds, structures, path);
}

std::string exportedLine(std::int64_t written, const std::string& path) {
  return std::to_string(written) + (written == 1 ? " compound" : " compounds") + " exported to file: " + path;
}

}  // namespace tools

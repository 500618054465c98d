// Reader of the Weka CSV prediction listing.
#include "errors.h"
#include "number_text.h"
#include "reader_support.h"
#include "table_readers.h"
#include "text_file.h"

namespace results {

namespace {
constexpr std::string_view kHeader = "inst#,actual,predicted,error,prediction";

// The 1-based class number k of a "k:name" label.
std::int32_t labelNumber(std::string_view field, FieldSplitter& scratch, const char* what,
                         long long lineNumber) {
  return intInRange(firstPart(field, ':', scratch), 1, kMaxClasses, what, lineNumber);
}
}  // namespace

PredictionTable readWekaListing(const std::string& path) {
  const TextFile file(path);
  return readWekaText(path, file.text());
}

PredictionTable readWekaText(const std::string& path, std::string_view text, long long* line) {
  long long unused = 0;
  long long& at = line ? *line : unused;
  PredictionTable table;
  table.modelCount = 1;
  table.weights.assign(1, -1.0);
  table.structureFile = defaultStructureFile(path);
  FieldSplitter fields, scratch;
  std::string_view lineText;

  LineReader lines(text);
  while (lines.next(lineText)) {
    at = lines.lineNumber();
    fields.split(lineText, 0, 2);
    if (fields.count() > 0 && fields[0] == "Relation:") {
      table.structureFile = namedStructureFile(path, std::string(fields[1]));
      break;
    }
  }

  lines = LineReader(text);
  bool found = false;
  while (!found && lines.next(lineText)) {
    fields.split(lineText, 0, 1);
    found = fields.count() > 0 && fields[0] == kHeader;
  }
  if (found) {
    const long long firstLine = lines.lineNumber() + 1;
    while (lines.next(lineText) && !lineText.empty()) {
      const long long lineNumber = lines.lineNumber();
      at = lineNumber;
      fields.split(lineText, ',', 5);
      Compound c;
      c.id = parseInt(fields[0]);
      c.experimental = labelNumber(fields[1], scratch, "actual class label", lineNumber) - 1;
      if (c.experimental >= table.classCount) table.classCount = c.experimental + 1;
      c.predicted.assign(1, labelNumber(fields[2], scratch, "predicted class label", lineNumber) - 1);
      const std::string_view confidence = fields[4];
      c.confidence.assign(1, confidence.empty() ? 1.0 : parseFloat(confidence));
      table.compounds.push_back(std::move(c));
    }
    // The class count comes from the actual labels; a predicted label beyond them would land
    // outside the cell index.
    for (std::size_t k = 0; k < table.compounds.size(); ++k)
      if (table.compounds[k].predicted[0] >= table.classCount)
        throw TableFormatError(firstLine + static_cast<long long>(k),
                               "predicted class label \"" +
                                   std::to_string(table.compounds[k].predicted[0] + 1) +
                                   "\" is beyond the actual classes 1.." + std::to_string(table.classCount));
  }
  if (table.compounds.empty()) {
    at = lines.lineNumber() + 1;
    throw IndexError(0);
  }
  return table;
}

}  // namespace results

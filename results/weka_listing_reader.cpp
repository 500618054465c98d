// Reader of the Weka CSV prediction listing.
#include <algorithm>

#include "errors.h"
#include "number_text.h"
#include "reader_support.h"
#include "table_readers.h"
#include "text_file.h"

namespace results {

namespace {
constexpr std::string_view kHeader = "inst#,actual,predicted,error,prediction";
constexpr std::string_view kHeaderStart = "inst#,actual,predicted,error,";

// A header Weka writes with -distribution (one column per class, named only the first) or with
// attribute columns (-p): their rows are read with their labels. 0 for any other line; the
// classes it names otherwise (1 without a distribution).
int extendedHeaderClasses(std::string_view token) {
  if (!token.starts_with(kHeaderStart)) return 0;
  std::string_view rest = token.substr(kHeaderStart.size());
  if (rest.starts_with("prediction,")) return 1;
  if (!rest.starts_with("distribution")) return 0;
  rest.remove_prefix(12);
  // One column per class, the first named; an attribute's name follows its own comma.
  int commas = 0;
  while (!rest.empty() && rest.front() == ',') {
    ++commas;
    rest.remove_prefix(1);
  }
  return rest.empty() ? commas + 1 : commas;
}

// The label of a "k:label" value: what follows the colon.
std::string_view labelPart(std::string_view field) {
  const std::size_t colon = field.find(':');
  return colon == std::string_view::npos ? std::string_view() : field.substr(colon + 1);
}

// The 1-based class number k of a "k:name" label.
std::int32_t labelNumber(std::string_view field, FieldSplitter& scratch, const char* what,
                         long long lineNumber) {
  return intInRange(firstPart(field, ':', scratch), 1, kMaxClasses, what, lineNumber);
}
}  // namespace

namespace {

// The rows of a listing with labels: "k:label" classes whose labels the table keeps and, with
// -distribution, one probability per class, the predicted one marked "*".
void readLabelledRows(PredictionTable& table, LineReader& lines, int distribution, long long& at) {
  FieldSplitter fields, scratch;
  std::string_view lineText;
  std::vector<std::string> labels;
  auto note = [&](std::string_view field, std::int32_t number) {
    if (static_cast<std::size_t>(number) > labels.size()) labels.resize(static_cast<std::size_t>(number));
    std::string& label = labels[static_cast<std::size_t>(number - 1)];
    if (label.empty()) label = std::string(labelPart(field));
  };
  std::vector<double> probabilities;
  const std::size_t width = 4 + static_cast<std::size_t>(std::max(distribution, 1));
  while (lines.next(lineText) && !lineText.empty()) {
    const long long lineNumber = lines.lineNumber();
    at = lineNumber;
    fields.split(lineText, ',', width);
    Compound c;
    c.id = parseInt(fields[0]);
    const std::int32_t actual = labelNumber(fields[1], scratch, "actual class label", lineNumber);
    const std::int32_t predicted = labelNumber(fields[2], scratch, "predicted class label", lineNumber);
    note(fields[1], actual);
    note(fields[2], predicted);
    c.experimental = actual - 1;
    c.predicted.assign(1, predicted - 1);
    if (distribution == 0) {
      const std::string_view confidence = fields[4];
      c.confidence.assign(1, confidence.empty() ? 1.0 : parseFloat(confidence));
    } else {
      if (actual > distribution || predicted > distribution)
        throw TableFormatError(lineNumber, "class label \"" + std::to_string(std::max(actual, predicted)) +
                                               "\" is beyond the " + std::to_string(distribution) +
                                               " classes of the distribution");
      for (int k = 0; k < distribution; ++k) {
        std::string_view f = fields[4 + static_cast<std::size_t>(k)];
        if (!f.empty() && f.front() == '*') f.remove_prefix(1);
        const double v = parseFloat(f);
        if (!(v >= 0 && v <= 1))
          throw TableFormatError(lineNumber, "probability \"" + std::string(f) + "\" is not a number from 0 to 1");
        probabilities.push_back(v);
      }
      c.confidence.assign(1, probabilities[probabilities.size() - static_cast<std::size_t>(distribution) +
                                           static_cast<std::size_t>(predicted - 1)]);
    }
    table.compounds.push_back(std::move(c));
  }
  table.classCount = std::max<int>(distribution, static_cast<int>(labels.size()));
  labels.resize(static_cast<std::size_t>(table.classCount));
  for (std::size_t k = 0; k < labels.size(); ++k)
    if (labels[k].empty()) labels[k] = std::to_string(k + 1);
  table.classLabels = std::move(labels);
  if (distribution > 0) table.probabilities.assign(1, std::move(probabilities));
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
  int distribution = 0;  // classes of a -distribution listing; 0 without one
  bool labelled = false;
  while (!found && lines.next(lineText)) {
    fields.split(lineText, 0, 1);
    if (fields.count() == 0) continue;
    found = fields[0] == kHeader;
    if (const int classes = found ? 0 : extendedHeaderClasses(fields[0])) {
      found = labelled = true;
      distribution = fields[0].find(",distribution") != std::string_view::npos ? classes : 0;
    }
  }
  if (found && labelled) {
    readLabelledRows(table, lines, distribution, at);
  } else if (found) {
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

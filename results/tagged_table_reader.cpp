// Reader of the tagged prediction table.
#include <algorithm>

#include "errors.h"
#include "number_text.h"
#include "reader_support.h"
#include "table_readers.h"
#include "text_file.h"

namespace results {

// Loads the whole file, then parses it; the TextFile lives until the table is built, so the views
// the parser reads from stay valid throughout.
PredictionTable readTaggedTable(const std::string& path) {
  const TextFile file(path);
  return readTaggedText(path, file.text());
}

PredictionTable readTaggedText(const std::string& path, std::string_view text, long long* line) {
  long long unused = 0;
  // at aliases the caller's counter when one is given, else a local, so the loop updates one
  // variable either way and the caller sees the line a throw came from.
  long long& at = line ? *line : unused;
  PredictionTable table;
  table.structureFile = defaultStructureFile(path);
  // Sized from the line count, but a file of blank lines must not reserve gigabytes: beyond
  // the cap the list grows as records come.
  table.compounds.reserve(std::min<std::size_t>(
      static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1, std::size_t{1} << 20));
  bool haveClasses = false, haveData = false;
  LineReader lines(text);
  FieldSplitter fields;
  std::string_view lineText;
  while (lines.next(lineText)) {
    at = lines.lineNumber();
    // Nothing beyond the confidences or the weights is ever read.
    fields.split(
        lineText, 0,
        std::max<std::size_t>(2 * static_cast<std::size_t>(table.modelCount) + 2, table.weights.size() + 1));
    // A line of only characters 0..32 gives no fields and is skipped, so blank lines never count
    // as records.
    if (fields.count() == 0) continue;
    const long long lineNumber = lines.lineNumber();
    const std::string_view tag = fields[0];
    if (tag == "#SDF") {
      // A bare "#SDF" without a name throws IndexError from fields[1].
      table.structureFile = namedStructureFile(path, std::string(fields[1]));
    } else if (tag == "#Classes") {
      const std::int32_t n = intInRange(fields[1], 1, kMaxClasses, "number of classes", lineNumber);
      // Records already read were checked and translated with the old count.
      if (haveData) throw TableFormatError(lineNumber, "\"#Classes\" after the first data line");
      table.classCount = n;
      haveClasses = true;
    } else if (tag == "#Predictions") {
      const std::int32_t n = intInRange(fields[1], 1, kMaxModels, "number of models", lineNumber);
      if (haveData) throw TableFormatError(lineNumber, "\"#Predictions\" after the first data line");
      table.modelCount = n;
      table.weights.assign(static_cast<std::size_t>(n), 1.0);
    } else if (tag == "#Weights") {
      // Extra weights beyond the model count are ignored and missing ones stay 1.0; before
      // "#Predictions" the list is empty, so the line changes nothing.
      for (std::size_t i = 1; i < fields.count() && i - 1 < table.weights.size(); ++i)
        table.weights[i - 1] = parseFloat(fields[i]);
    } else {
      const int classCount = table.classCount;
      Compound c;
      c.id = parseInt(fields[0]);
      if (!haveClasses) throw TableFormatError(lineNumber, "data line before \"#Classes\"");
      c.experimental = intInRange(fields[1], 0, classCount - 1, "experimental class", lineNumber);
      const std::size_t models = static_cast<std::size_t>(table.modelCount);
      c.predicted.resize(models);
      for (std::size_t j = 0; j < models; ++j) {
        const std::string_view p = fields[j + 2];
        // "?" is stored as classCount, the value meaning no prediction; classCount written as a
        // number is accepted too. With 3 classes, 0..3 pass and 3 means none.
        if (p == "?") {
          c.predicted[j] = classCount;
        } else {
          c.predicted[j] = parseInt(p);
          if (c.predicted[j] < 0 || c.predicted[j] > classCount)
            throw TableFormatError(lineNumber, "prediction " + quoted(p) + " of model " +
                                                   std::to_string(j + 1) + " is not in 0.." +
                                                   std::to_string(classCount) + " or \"?\"");
        }
      }
      c.confidence.assign(models, 1.0);
      // Confidences are read only when the line holds all 2 * models + 2 fields; otherwise every
      // one stays 1.0.
      if (fields.count() >= 2 * models + 2)
        for (std::size_t j = 0; j < models; ++j) c.confidence[j] = parseFloat(fields[j + 2 + models]);
      // A missing prediction always gets confidence 0. With 2 classes and 2 models, "7 1 0 ? 0.8
      // 0.6" gives predictions 0 and 2 and confidences 0.8 and 0.
      for (std::size_t j = 0; j < models; ++j)
        if (c.predicted[j] == classCount) c.confidence[j] = 0.0;
      table.compounds.push_back(std::move(c));
      haveData = true;
    }
  }
  // Past the last line, so a failure after reading (an empty table) is placed after the text.
  at = lines.lineNumber() + 1;
  // Its message is "List index (0) out of bounds", as the tagged format reports a table without a
  // first cell.
  if (table.compounds.empty()) throw IndexError(0);
  return table;
}

}  // namespace results

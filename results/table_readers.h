// The readers of the table formats. Each builds a whole table or throws: FileOpenError,
// IndexError, ConvertError, TableFormatError or TableRefusedError, with the message the user
// sees. A table without compounds is refused (a tagged or Weka table with "List index (0) out of
// bounds": it has no first cell). A file that fails to read as its format and holds an SD record,
// or under a tagged table's name a tab-separated table, is named so instead.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "csv_table_reader.h"
#include "prediction_table.h"

namespace results {

enum class TableFormat {
  Tagged,       // Quillmark's tagged table (".txt")
  WekaListing,  // the CSV prediction listing Weka prints (".out")
  Csv,          // a CSV/TSV table with a header (".csv", ".tsv", ".tab", any case)
};

// The reader a file name asks for: ".txt"/".TXT" tagged, ".out"/".OUT" Weka; none otherwise
// (other spellings such as ".Txt" are refused, as the window always has); ".csv", ".tsv" and
// ".tab" in any case CSV/TSV.
std::optional<TableFormat> tableFormatOf(const std::string& path);

// The tagged table: "#SDF", "#Classes", "#Predictions", "#Weights", then one line per compound.
PredictionTable readTaggedTable(const std::string& path);
// The same from text in memory; path only names the default structure file.
// *line, when given, follows the line being read (after the last line once the text is read):
// where a failure is placed.
PredictionTable readTaggedText(const std::string& path, std::string_view text, long long* line = nullptr);

// The CSV prediction listing Weka prints ("inst#,actual,predicted,error,prediction").
PredictionTable readWekaListing(const std::string& path);
PredictionTable readWekaText(const std::string& path, std::string_view text, long long* line = nullptr);

// A table of any format; a CSV/TSV table takes the column choices (the others are detected).
// A failure of the read names the file and the line (placedMessage), whatever its kind; its type
// stays that of the reader's failure.
PredictionTable readTable(const std::string& path, TableFormat format, const CsvColumns& columns = {});
PredictionTable readTableText(const std::string& path, std::string_view text, TableFormat format,
                              const CsvColumns& columns = {});

}  // namespace results

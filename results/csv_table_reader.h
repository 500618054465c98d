// The CSV/TSV prediction table: one header line naming the columns, one row per compound. The
// columns' roles (id, experimental class, one prediction and confidence per model, SMILES) are
// chosen explicitly or detected from the header names.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "errors.h"
#include "prediction_table.h"

namespace results {

// Explicit column choices; each entry is a header name or a 1-based column number. A role left
// unset (or an empty list) is detected from the header names. An empty text means "no such
// column" without detection: for the id, the structure, or one model's confidence.
struct CsvColumns {
  std::optional<std::string> id;
  std::optional<std::string> experimental;
  std::vector<std::string> predicted;   // one per model, in this order
  std::vector<std::string> confidence;  // empty, or one per predicted column
  std::optional<std::string> smiles;
  // Per-class probability columns, one name per model with {class} standing for the label
  // ("P (activity={class})"); empty: detected from the header.
  std::vector<std::string> probabilities;
  // The positive class of a binary table whose probabilities are one P(positive) column; unset:
  // the label among 1, true, yes, active and positive.
  std::optional<std::string> positive;
  bool operator==(const CsvColumns&) const = default;
};

// A header whose columns cannot be given their roles: a chosen column that is not there, or no
// experimental or no prediction column. header holds the column names as read, so that a
// caller can offer them for an explicit choice.
class CsvHeaderError : public TableFormatError {
public:
  CsvHeaderError(long long line, const std::string& what, std::vector<std::string> header)
      : TableFormatError(line, what), header_(std::move(header)) {}
  // The same failure placed in its file.
  CsvHeaderError(const std::string& path, const CsvHeaderError& e)
      : TableFormatError(path, e.line(), e.detail()), header_(e.header()) {}
  const std::vector<std::string>& header() const noexcept { return header_; }

private:
  std::vector<std::string> header_;
};

// A table that reads but cannot be evaluated as it stands (no data rows, a prediction column of
// probabilities, predictions that share no label with the experimental classes): the message
// names the file, the column and a few of its values.
class TableRefusedError : public Error {
public:
  using Error::Error;
};

// A binary table whose one probability column holds P(positive) when neither the choices nor
// the labels say which class is positive: labels are the two classes to choose from.
class PositiveClassError : public TableRefusedError {
public:
  PositiveClassError(const std::string& what, std::vector<std::string> labels)
      : TableRefusedError(what), labels_(std::move(labels)) {}
  const std::vector<std::string>& labels() const noexcept { return labels_; }

private:
  std::vector<std::string> labels_;
};

// Columns' roles as 0-based positions in a header.
struct CsvRoles {
  std::optional<std::size_t> id, experimental, smiles;
  std::vector<std::size_t> predicted;
  std::vector<std::optional<std::size_t>> confidence;  // one per predicted column
  bool operator==(const CsvRoles&) const = default;
};

// The roles detection gives a header, as far as it finds them (no error for a missing role).
CsvRoles detectCsvRoles(const std::vector<std::string>& header);

// The field delimiter of a table: tab for ".tsv"/".tab"; for other names the one of comma,
// semicolon and tab found most often outside quotes in headerLine (comma on a tie).
char csvDelimiter(const std::string& path, std::string_view headerLine);

// Reads the table; FileOpenError, TableFormatError (CsvHeaderError for the roles),
// TableRefusedError. Labels that differ only in case or surrounding blanks stay apart, named in a
// warning of the table's notices.
PredictionTable readCsvTable(const std::string& path, const CsvColumns& columns = {});
// The same, read kCsvBlockBytes at a time (blockBytes: tests make them small): the whole file is
// held at once only from a quote on, as a quoted field may hold line ends.
inline constexpr std::size_t kCsvBlockBytes = std::size_t{1} << 20;
PredictionTable readCsvFile(const std::string& path, const CsvColumns& columns, std::size_t blockBytes);
// The same from text in memory; path only decides the delimiter and the default structure file.
PredictionTable readCsvText(const std::string& path, std::string_view text, const CsvColumns& columns = {});
// Each of the three sets *endLine, when given, to the line after the last one read: where a
// failure without a line of its own (no row at all) is placed.
PredictionTable readCsvFile(const std::string& path, const CsvColumns& columns, std::size_t blockBytes,
                            long long* endLine);
PredictionTable readCsvText(const std::string& path, std::string_view text, const CsvColumns& columns,
                            long long* endLine);

// The header names as read (for a column dialog); empty when the text has no header line. From
// a file, only as much is read as the header takes.
std::vector<std::string> readCsvHeader(const std::string& path);
std::vector<std::string> readCsvHeader(const std::string& path, std::string_view text);

// A field as RFC 4180 writes it: quoted when it holds the delimiter, a quote, CR or LF, or has
// blanks at either end.
std::string csvField(std::string_view text, char delimiter = ',');
// A text field (an id, a label, a model name) as csvField writes it, but one that a spreadsheet
// would run as a formula (it starts with "=", "+", "-", "@", tab or CR and is no number) first
// gets a leading apostrophe.
std::string csvTextField(std::string_view text, char delimiter = ',');
// Whether a spreadsheet would run text as a formula: the rule of csvTextField and tsvTextField.
bool runsAsFormula(std::string_view text);

// A field of the tool's tab-separated tables, as pandas' read_csv(sep='\t') reads it back:
// quoted (quotes doubled) only when it holds a tab, CR, LF or a double quote, so that every
// other field stands exactly as it is.
std::string tsvField(std::string_view text);
// A text field of those tables (an id, a label, a slice key) as tsvField writes it, a formula
// start guarded as csvTextField guards it.
std::string tsvTextField(std::string_view text);
// A row of such fields joined by tabs, each by tsvTextField (a number stays as it is).
std::string tsvTextRow(std::initializer_list<std::string_view> fields);

}  // namespace results

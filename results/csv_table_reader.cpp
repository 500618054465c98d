// Reader of the CSV/TSV prediction table. It walks the file buffer once, in place: a field is a
// view into the buffer (or, for a quoted field with doubled quotes, into one reused scratch
// string), labels are interned as they come, and only the role columns are looked at.
#include "csv_table_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <numeric>
#include <unordered_map>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "large_pages.h"
#include "number_text.h"
#include "class_labels.h"
#include "paths.h"
#include "probability_columns.h"
#include "reader_support.h"
#include "table_readers.h"
#include "text_file.h"

namespace results {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// More columns than any prediction table has; the header of a hostile file may hold millions.
constexpr std::size_t kMaxColumns = std::size_t{1} << 20;

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

// Empty, "?", "NA", "NaN", "None" or "null" (any case): no value.
bool isMissing(std::string_view s) {
  if (s.empty() || s == "?") return true;
  // Most fields are labels and numbers: only two to four bytes starting with n can be a word.
  if (s.size() < 2 || s.size() > 4 || (s[0] != 'n' && s[0] != 'N')) return false;
  return equalIgnoringCase(s, "na") || equalIgnoringCase(s, "nan") || equalIgnoringCase(s, "none") ||
         equalIgnoringCase(s, "null");
}

// Most of a field a message shows: a hostile header may be megabytes long.
constexpr std::size_t kShownField = 200;

// No real label, id or column name comes near this; a longer one would be copied into every
// report line and file that shows it.
constexpr std::size_t kMaxFieldBytes = 4096;

void checkFieldLength(std::string_view f, const char* what, long long line) {
  if (f.size() > kMaxFieldBytes) [[unlikely]]
    throw TableFormatError(line, std::string(what) + " of " + std::to_string(f.size()) + " bytes (at most " +
                                     std::to_string(kMaxFieldBytes) + "): \"" + shownText(f, 40) + "\"");
}

// Walks the records of the buffer. Fields come to a callback as views that stay valid until
// the next field.
class RecordScanner {
public:
  RecordScanner(std::string_view text, char delimiter) : text_(text), delimiter_(delimiter) {
    if (text_.substr(0, kBom.size()) == kBom) pos_ = kBom.size();
  }
  // A piece of a file that starts on line firstLine, after its start.
  RecordScanner(std::string_view text, char delimiter, long long firstLine)
      : text_(text), delimiter_(delimiter), line_(firstLine), recordLine_(firstLine) {}

  // The line the next record starts on, or after the last, the line after it.
  long long line() const { return line_; }
  // Nothing of the text is left to read.
  bool atEnd() const { return pos_ >= text_.size(); }

  // Skips blank lines; false at the end of the buffer.
  bool nextRecord() {
    const std::size_t n = text_.size();
    while (pos_ < n && (text_[pos_] == '\n' || text_[pos_] == '\r')) skipLineEnd();
    recordLine_ = line_;
    return pos_ < n;
  }
  // The line the current record starts on (1-based).
  long long recordLine() const { return recordLine_; }

  // Reads one record, calling onField(index, view) for each field; returns the field count.
  template <class OnField>
  std::size_t readRecord(OnField&& onField) {
    const char* const data = text_.data();
    const std::size_t n = text_.size();
    std::size_t index = 0;
    for (;;) {
      std::string_view field;
      if (pos_ < n && data[pos_] == '"') {
        field = quotedField();
      } else {
        const std::size_t start = pos_;
        pos_ = fieldEnd(data, pos_, n);
        field = std::string_view(data + start, pos_ - start);
      }
      onField(index, field);
      ++index;
      if (pos_ >= n) return index;
      if (data[pos_] == delimiter_) {
        ++pos_;
        continue;
      }
      skipLineEnd();
      return index;
    }
  }

private:
  // The first delimiter, LF or CR at or after pos; n when there is none. Sixteen bytes are
  // compared at once where the processor can: the field loop is most of a large file's reading.
  std::size_t fieldEnd(const char* data, std::size_t pos, std::size_t n) const {
#ifdef __SSE2__
    const __m128i delimiter = _mm_set1_epi8(delimiter_);
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; pos + 16 <= n; pos += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
      const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(v, delimiter),
                                        _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
      if (const int mask = _mm_movemask_epi8(hits))
        return pos + static_cast<std::size_t>(__builtin_ctz(mask));
    }
#endif
    while (pos < n && data[pos] != delimiter_ && data[pos] != '\n' && data[pos] != '\r') ++pos;
    return pos;
  }

  void skipLineEnd() {
    if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    ++line_;
  }

  std::string_view quotedField() {
    const char* const data = text_.data();
    const std::size_t n = text_.size();
    const long long openLine = line_;
    ++pos_;
    std::size_t start = pos_;
    bool copied = false;
    for (;;) {
      const void* q = std::memchr(data + pos_, '"', n - pos_);
      if (!q) throw TableFormatError(openLine, "a quoted field that is never closed (expected a closing \")");
      const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(q) - data);
      for (std::size_t k = pos_; k < at; ++k)
        if (data[k] == '\n' || (data[k] == '\r' && (k + 1 >= n || data[k + 1] != '\n'))) ++line_;
      if (at + 1 < n && data[at + 1] == '"') {
        if (!copied) scratch_.clear();
        scratch_.append(data + start, at + 1 - start);
        copied = true;
        pos_ = at + 2;
        start = pos_;
        continue;
      }
      pos_ = at + 1;
      if (pos_ < n && data[pos_] != delimiter_ && data[pos_] != '\n' && data[pos_] != '\r')
        throw TableFormatError(line_,
                               std::string("text after a closing quote (expected \"") +
                                   (delimiter_ == '\t' ? std::string("\\t") : std::string(1, delimiter_)) +
                                   "\" or the end of the line)");
      if (!copied) return std::string_view(data + start, at - start);
      scratch_.append(data + start, at - start);
      return scratch_;
    }
  }

  std::string_view text_;
  char delimiter_;
  std::size_t pos_ = 0;
  long long line_ = 1;
  long long recordLine_ = 1;
  std::string scratch_;
};

// Labels are short: a loop beats the call to memcmp.
bool sameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Distinct label texts, each numbered in order of first appearance.
class LabelInterner {
public:
  int intern(std::string_view s, long long line) {
    // Few labels are the rule: a scan beats hashing.
    if (views_.size() <= 16) {
      for (std::size_t i = 0; i < views_.size(); ++i)
        if (sameText(views_[i], s)) return static_cast<int>(i);
    } else if (const auto it = map_.find(s); it != map_.end()) {
      return it->second;
    }
    // Room for "no prediction" as one more class, within the cell index's limit.
    if (static_cast<int>(views_.size()) >= kMaxClasses)
      throw TableFormatError(line, "more than " + std::to_string(kMaxClasses) + " distinct class labels");
    const std::string& owned = texts_.emplace_back(s);
    const int id = static_cast<int>(views_.size());
    views_.push_back(owned);
    map_.emplace(owned, id);
    return id;
  }
  const std::vector<std::string_view>& labels() const { return views_; }

private:
  std::deque<std::string> texts_;
  std::vector<std::string_view> views_;
  std::unordered_map<std::string_view, int> map_;
};

// Role of a column in the per-column table of the hot loop.
enum : std::int32_t { kNone = -1, kId = -2, kExperimental = -3, kSmiles = -4 };
// Prediction of model m: 2m; its confidence: 2m + 1.

using Roles = CsvRoles;

constexpr std::string_view kIdNames[] = {"id", "compound", "compound_id", "cmpd_id", "mol_id", "name"};
constexpr std::string_view kExperimentalNames[] = {"y_true", "experimental", "exp",   "actual", "observed",
                                                   "true",   "label",        "class", "target"};
constexpr std::string_view kSmilesNames[] = {"smiles", "canonical_smiles", "smi"};

bool isPredictionName(std::string_view name) {
  const std::string s = lowerText(name);
  // "vote" heads the prediction column of the vote file this program writes.
  if (s == "y_pred" || s == "pred" || s == "predicted" || s == "prediction" || s == "vote" || s == "predict")
    return true;
  return s.starts_with("pred_") || s.starts_with("y_pred_") || s.ends_with("_pred") || knimeTarget(name);
}

// The confidence names a prediction column's name leads to, in the order they are tried.
std::vector<std::string> confidenceNames(std::string_view name) {
  const std::string s = lowerText(name);
  if (s == "vote") return {"confidence"};
  std::vector<std::string> out;
  const std::size_t at = s.find("pred");
  if (at == std::string::npos) return out;
  std::size_t len = 4;
  if (s.compare(at, 10, "prediction") == 0)
    len = 10;
  else if (s.compare(at, 9, "predicted") == 0)
    len = 9;
  for (const char* r : {"proba", "prob", "confidence", "score"})
    out.push_back(s.substr(0, at) + r + s.substr(at + len));
  return out;
}

std::string joinHeader(const std::vector<std::string_view>& header, char delimiter) {
  std::string s;
  for (std::size_t i = 0; i < header.size() && s.size() < 400; ++i) {
    if (i) s += delimiter == '\t' ? ',' : delimiter;
    s += header[i];
  }
  return shownText(s, kShownField);
}

class RoleFinder {
public:
  RoleFinder(const std::vector<std::string_view>& header, char delimiter, long long line)
      : header_(header), delimiter_(delimiter), line_(line) {}

  [[noreturn]] void fail(const std::string& what, const std::string& hint = {}) const {
    std::vector<std::string> names;
    names.reserve(std::min<std::size_t>(header_.size(), 10000));
    for (std::size_t i = 0; i < header_.size() && i < 10000; ++i) names.emplace_back(header_[i]);
    throw CsvHeaderError(line_, what + " in the header \"" + joinHeader(header_, delimiter_) + "\"" + hint,
                         std::move(names));
  }

  [[noreturn]] void failNoPrediction() const {
    fail(
        "no prediction column (expected y_pred, pred, predicted, prediction, pred_*, y_pred_* or *_pred, "
        "or one chosen)");
  }

  // A chosen column: its exact name, the name ignoring case, or a 1-based number.
  std::size_t chosen(const std::string& col, const char* role) const {
    for (std::size_t i = 0; i < header_.size(); ++i)
      if (header_[i] == col) return i;
    for (std::size_t i = 0; i < header_.size(); ++i)
      if (equalIgnoringCase(header_[i], col)) return i;
    std::int32_t number = 0;
    if (!col.empty() && col[0] != '+' && col[0] != '-' && tryParseInt(col, number) && number >= 1 &&
        static_cast<std::size_t>(number) <= header_.size())
      return static_cast<std::size_t>(number - 1);
    fail(std::string("no column ") + quoted(col) + " (chosen for the " + role + ")");
  }

  std::optional<std::size_t> byName(std::string_view name) const {
    for (std::size_t i = 0; i < header_.size(); ++i)
      if (equalIgnoringCase(header_[i], name)) return i;
    return std::nullopt;
  }

  template <std::size_t N>
  std::optional<std::size_t> detect(const std::string_view (&names)[N]) const {
    // The header's order decides between two columns that both qualify.
    for (std::size_t i = 0; i < header_.size(); ++i)
      for (std::string_view n : names)
        if (equalIgnoringCase(header_[i], n)) return i;
    return std::nullopt;
  }

  std::optional<std::size_t> confidenceOf(std::size_t predicted) const {
    for (const std::string& name : confidenceNames(header_[predicted]))
      if (const auto i = byName(name)) return i;
    return std::nullopt;
  }

  // An empty choice is "no column".
  std::optional<std::size_t> chosenOrNone(const std::string& col, const char* role) const {
    return col.empty() ? std::nullopt : std::optional(chosen(col, role));
  }

  // complete = false: detection only, without the errors for missing roles. requirePrediction =
  // false: no prediction column is no error (probability columns may stand for one).
  Roles roles(const CsvColumns& c, bool complete = true, bool requirePrediction = true) const {
    Roles r;
    r.id = c.id ? chosenOrNone(*c.id, "id") : detect(kIdNames);
    r.experimental =
        c.experimental ? chosenOrNone(*c.experimental, "experimental class") : detect(kExperimentalNames);
    r.smiles = c.smiles ? chosenOrNone(*c.smiles, "structure") : detect(kSmilesNames);
    if (!c.predicted.empty()) {
      for (const std::string& p : c.predicted) r.predicted.push_back(chosen(p, "prediction"));
    } else {
      std::vector<bool> partner(header_.size(), false);
      for (std::size_t i = 0; i < header_.size(); ++i)
        if (isPredictionName(header_[i]))
          if (const auto k = confidenceOf(i)) partner[*k] = true;
      for (std::size_t i = 0; i < header_.size(); ++i)
        if (isPredictionName(header_[i]) && !partner[i] && i != r.experimental && i != r.id && i != r.smiles)
          r.predicted.push_back(i);
    }
    if (!c.confidence.empty()) {
      if (c.confidence.size() != r.predicted.size())
        fail(std::to_string(c.confidence.size()) + " confidence columns chosen for " +
             std::to_string(r.predicted.size()) + " prediction columns");
      for (const std::string& k : c.confidence) r.confidence.push_back(chosenOrNone(k, "confidence"));
    } else {
      for (std::size_t p : r.predicted) r.confidence.push_back(confidenceOf(p));
    }
    // KNIME names the experimental column in its prediction column's: "Prediction (<target>)".
    if (!r.experimental && !c.experimental)
      for (std::size_t p : r.predicted)
        if (const auto target = knimeTarget(header_[p]))
          if (const auto i = byName(*target); i && *i != p) {
            r.experimental = i;
            break;
          }
    // Chemprop names its probabilities after the experimental column: "<target>_prob".
    if (!r.experimental && !c.experimental && r.predicted.empty())
      for (std::size_t i = 0; i < header_.size(); ++i)
        if (byName(std::string(header_[i]) + "_prob")) {
          r.experimental = i;
          break;
        }
    if (!complete) return r;
    if (!r.experimental)
      fail(
          "no experimental class column (expected one named y_true, experimental, exp, actual, observed, "
          "true, label, class or target, or one chosen)",
          ": choose it with --exp COL, or in the window's column dialog");
    if (r.predicted.empty() && requirePrediction) failNoPrediction();
    if (r.predicted.size() > static_cast<std::size_t>(kMaxModels))
      fail("more prediction columns than the limit");
    return r;
  }

private:
  const std::vector<std::string_view>& header_;
  char delimiter_;
  long long line_;
};

bool hasTabbedExtension(const std::string& path) {
  const std::string ext = lowerExtensionOf(path);
  return ext == ".tsv" || ext == ".tab";
}

std::string_view firstLine(std::string_view text) {
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
  std::size_t start = 0;
  while (start < text.size() && (text[start] == '\n' || text[start] == '\r')) ++start;
  std::size_t end = start;
  while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
  return text.substr(start, end - start);
}

// The header's names, kept in storage (the text may go before the table is done), with the
// scanner placed on the first data record; empty when the text holds no record.
std::vector<std::string_view> readHeader(RecordScanner& scanner, std::deque<std::string>& storage) {
  std::vector<std::string_view> header;
  if (!scanner.nextRecord()) return header;

  const long long line = scanner.recordLine();
  scanner.readRecord([&](std::size_t index, std::string_view f) {
    // Each name costs a copy and a role entry: a hostile header of tens of millions of columns
    // is refused before it costs many times the file.
    if (index >= kMaxColumns)
      throw TableFormatError(line, "more than " + std::to_string(kMaxColumns) + " columns in the header");
    checkFieldLength(f, "a column name", line);
    header.push_back(storage.emplace_back(f));
  });
  return header;
}

// The shortest text that reads back as x ("1" for 1.0, "0.5"); -0 is 0.
std::string shortestNumber(double x) {
  if (x == 0) return "0";
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, res.ptr);
}

// Classes in their order: numerically when every label is a finite decimal number ("1", "1.0",
// "01" and "1e0" are one class, shown as "1"), else by bytes. Fills classOf (interned label ->
// class) and the table's labels, left empty for exactly 0..n-1.
void numberClasses(const std::vector<std::string_view>& labels, const std::vector<bool>& used,
                   std::vector<std::int32_t>& classOf, PredictionTable& table) {
  std::vector<double> values(labels.size(), 0);
  bool numbers = true;
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (used[i] && !tryParseFloat(labels[i], values[i])) numbers = false;
  classOf.assign(labels.size(), -1);
  if (numbers) {
    std::vector<double> distinct;
    for (std::size_t i = 0; i < labels.size(); ++i)
      if (used[i]) distinct.push_back(values[i] == 0 ? 0.0 : values[i]);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (std::size_t i = 0; i < labels.size(); ++i)
      if (used[i])
        classOf[i] = static_cast<std::int32_t>(std::lower_bound(distinct.begin(), distinct.end(), values[i]) -
                                               distinct.begin());
    table.classCount = static_cast<int>(distinct.size());
    bool plain = true;
    for (std::size_t k = 0; k < distinct.size(); ++k) plain = plain && distinct[k] == static_cast<double>(k);
    if (!plain)
      for (double v : distinct) table.classLabels.push_back(shortestNumber(v));
    return;
  }
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (used[i]) order.push_back(i);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return labels[a] < labels[b]; });
  for (std::size_t k = 0; k < order.size(); ++k) {
    classOf[order[k]] = static_cast<std::int32_t>(k);
    table.classLabels.emplace_back(labels[order[k]]);
  }
  table.classCount = static_cast<int>(order.size());
}

// A few of the texts, quoted, for a message.
std::string someLabels(const std::vector<std::string_view>& texts) {
  std::string s;
  for (std::size_t i = 0; i < texts.size() && i < 4; ++i)
    s += (i ? ", " : "") + quoted(shownText(texts[i], 40));
  if (texts.size() > 4) s += ", ...";
  return s;
}

// A label without its surrounding blanks, in lower case: labels equal so are likely one class
// written two ways.
std::string foldedLabel(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return lowerText(s);
}

}  // namespace

char csvDelimiter(const std::string& path, std::string_view headerLine) {
  if (hasTabbedExtension(path)) return '\t';
  std::size_t comma = 0, semicolon = 0, tab = 0;
  bool quoted = false;
  for (char c : headerLine) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    comma += c == ',';
    semicolon += c == ';';
    tab += c == '\t';
  }
  if (semicolon > comma && semicolon >= tab) return ';';
  if (tab > comma && tab > semicolon) return '\t';
  return ',';
}

CsvRoles detectCsvRoles(const std::vector<std::string>& header) {
  const std::vector<std::string_view> views(header.begin(), header.end());
  return RoleFinder(views, ',', 0).roles({}, false);
}

std::vector<std::string> readCsvHeader(const std::string& path) {
  FileBlocks file(path);
  std::string text;
  // The header is whole once something follows its line end; a quoted name may hold line ends,
  // so the scanner decides where the first record ends.
  auto whole = [&] {
    RecordScanner scanner(text, csvDelimiter(path, firstLine(text)));
    std::deque<std::string> storage;
    try {
      return !readHeader(scanner, storage).empty() && !scanner.atEnd();
    } catch (const TableFormatError&) {
      return false;  // a quote not closed yet
    }
  };
  while (file.appendTo(text, kCsvBlockBytes) && !whole()) {
  }
  return readCsvHeader(path, text);
}

std::vector<std::string> readCsvHeader(const std::string& path, std::string_view text) {
  RecordScanner scanner(text, csvDelimiter(path, firstLine(text)));
  std::deque<std::string> storage;
  std::vector<std::string> out;
  for (std::string_view h : readHeader(scanner, storage)) out.emplace_back(h);
  return out;
}

namespace {

// Builds the table from text that comes in pieces, each ending at a line end between records
// (or at the end of the text): the header from the first record, then the rows. A file is read
// a block at a time; text in memory is one piece.
class CsvTableBuilder {
public:
  CsvTableBuilder(const std::string& path, const CsvColumns& columns) : path_(path), columns_(columns) {}

  // Room for this many rows, reserved once the header is known.
  void expectRows(std::size_t rows) { expectedRows_ = std::min<std::size_t>(rows, std::size_t{1} << 24); }

  void read(std::string_view piece, bool fileStart) {
    if (header_.empty()) {
      // The delimiter comes from the header's line, the first that is not blank.
      delimiter_ = csvDelimiter(path_, firstLine(piece));
      RecordScanner scanner =
          fileStart ? RecordScanner(piece, delimiter_) : RecordScanner(piece, delimiter_, line_);
      header_ = readHeader(scanner, headerStorage_);
      if (!header_.empty() && lowerExtensionOf(path_) == ".tab") skipOrangeHeader(scanner);
      if (header_.empty()) {
        line_ = scanner.line();
        return;
      }
      startRows(scanner.recordLine());
      readRows(scanner);
      return;
    }
    RecordScanner scanner(piece, delimiter_, line_);
    readRows(scanner);
  }

  // The line after the last one read.
  long long endLine() const { return line_; }

  // Orange's .tab has two more header rows: the types (continuous, discrete, string or their
  // letters, or a list of values), then the flags (class, meta, ...). The column flagged class is
  // the experimental one unless another was chosen. Rows of any other form are data.
  void skipOrangeHeader(RecordScanner& scanner) {
    RecordScanner ahead = scanner;
    std::vector<std::string> types, flags;
    auto row = [&](std::vector<std::string>& out) {
      if (!ahead.nextRecord()) return false;
      ahead.readRecord([&](std::size_t, std::string_view f) {
        if (out.size() <= header_.size()) out.emplace_back(f);
      });
      return out.size() == header_.size();
    };
    if (!row(types) || !row(flags)) return;
    bool typed = false;
    for (const std::string& t : types) {
      const bool keyword = t == "continuous" || t == "discrete" || t == "string" || t == "time" || t == "c" ||
                           t == "d" || t == "s" || t == "t";
      typed = typed || keyword;
      if (!keyword && !t.empty() && t.find(' ') == std::string::npos) return;
    }
    std::optional<std::size_t> cls;
    for (std::size_t i = 0; i < flags.size(); ++i) {
      std::string_view rest = flags[i];
      while (!rest.empty()) {
        const std::size_t space = rest.find(' ');
        const std::string_view word = rest.substr(0, space);
        if (word == "class" || word == "c") {
          cls = i;
        } else if (!(word.empty() || word == "meta" || word == "m" || word == "ignore" || word == "i" ||
                     word == "weight" || word == "w" || word.find('=') != std::string_view::npos)) {
          return;
        }
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
      }
    }
    if (!typed) return;
    scanner = ahead;
    if (cls && !columns_.experimental) columns_.experimental = std::string(header_[*cls]);
  }

  PredictionTable finish() {
    if (header_.empty() || row_ == 0) refuse("no data rows below the header");
    if (table_.compounds.empty())
      refuse("no data row has an experimental class in the column " + quoted(header_[*roles_.experimental]));
    // Interned numbers become class numbers; "no prediction" becomes classCount. Labels seen only
    // in rows left out are no class.
    const std::size_t labelCount = labels_.labels().size();
    std::vector<bool> used(labelCount, false);
    for (std::size_t i = 0; i < used.size() && i < keptLabel_.size(); ++i) used[i] = keptLabel_[i] != 0;
    checkPredictionLabels();
    std::vector<std::int32_t> classOf;
    numberClasses(labels_.labels(), used, classOf, table_);
    checkLabelsMatch(classOf);
    if (!table_.classLabels.empty()) noteLookalikeLabels();
    const std::int32_t none = table_.classCount;
    for (Compound& c : table_.compounds) {
      c.experimental = classOf[static_cast<std::size_t>(c.experimental)];
      for (std::int32_t& p : c.predicted) p = p < 0 ? none : classOf[static_cast<std::size_t>(p)];
    }
    settleProbabilities();
    return std::move(table_);
  }

private:
  [[noreturn]] void refuse(const std::string& what) const {
    throw TableRefusedError("\"" + path_ + "\": " + what);
  }

  // The interned labels of model m's kept predictions, in order of first appearance.
  std::vector<std::string_view> predictedLabels(std::size_t m) const {
    std::vector<std::string_view> out;
    const std::size_t models = roles_.predicted.size();
    for (std::size_t i = 0; i * models + m < predictedBy_.size(); ++i)
      if (predictedBy_[i * models + m]) out.push_back(labels_.labels()[i]);
    return out;
  }

  // A prediction column of many distinct fractions holds probabilities, not classes.
  void checkPredictionLabels() const {
    for (std::size_t m = 0; m < roles_.predicted.size(); ++m) {
      std::vector<std::string_view> fractions;
      std::vector<double> values;
      for (std::string_view label : predictedLabels(m)) {
        double v = 0;
        if (!tryParseFloat(label, v) || v == std::floor(v)) continue;
        if (std::find(values.begin(), values.end(), v) != values.end()) continue;
        values.push_back(v);
        fractions.push_back(label);
      }
      if (fractions.size() > 2)
        refuse("the prediction column " + quoted(header_[roles_.predicted[m]]) +
               " holds probabilities, not class labels (" + someLabels(fractions) +
               "): choose the column of predicted classes with --pred or in the column dialog; reading "
               "probabilities (--proba) is coming");
    }
  }

  // Predictions none of which is an experimental label compare two codings of the classes.
  void checkLabelsMatch(const std::vector<std::int32_t>& classOf) const {
    std::vector<bool> experimentalClass(classOf.size() + 1, false);
    std::vector<std::string_view> experimental, predicted;
    for (std::size_t i = 0; i < keptExperimental_.size(); ++i)
      if (keptExperimental_[i]) {
        experimentalClass[static_cast<std::size_t>(classOf[i])] = true;
        experimental.push_back(labels_.labels()[i]);
      }
    const std::size_t models = roles_.predicted.size();
    std::string columns;
    int predicting = 0;
    for (std::size_t m = 0; m < models; ++m) {
      bool any = false;
      for (std::size_t i = 0; i * models + m < predictedBy_.size(); ++i) {
        if (!predictedBy_[i * models + m]) continue;
        if (experimentalClass[static_cast<std::size_t>(classOf[i])]) return;
        any = true;
      }
      if (!any) continue;
      columns += (predicting++ ? ", " : "") + quoted(header_[roles_.predicted[m]]);
    }
    if (predicting == 0) return;  // no predictions at all: every compound is left out
    for (std::size_t i = 0; i < labels_.labels().size(); ++i)
      for (std::size_t m = 0; m < models; ++m)
        if (i * models + m < predictedBy_.size() && predictedBy_[i * models + m]) {
          predicted.push_back(labels_.labels()[i]);
          break;
        }
    refuse(std::string("no label of the prediction ") + (predicting > 1 ? "columns " : "column ") + columns +
           " (" + someLabels(predicted) + ") equals a label of the experimental column " +
           quoted(header_[*roles_.experimental]) + " (" + someLabels(experimental) + ")");
  }

  // Labels alike but for case or surrounding blanks stay apart, with a warning naming them.
  void noteLookalikeLabels() {
    std::vector<std::pair<std::string, std::string>> folded;  // (folded, label)
    for (const std::string& label : table_.classLabels) folded.emplace_back(foldedLabel(label), label);
    std::sort(folded.begin(), folded.end());
    std::string pairs;
    int shown = 0;
    for (std::size_t k = 1; k < folded.size(); ++k) {
      if (folded[k].first != folded[k - 1].first) continue;
      if (++shown > 5) {
        pairs += ", ...";
        break;
      }
      pairs += (pairs.empty() ? "" : ", ") + quoted(shownText(folded[k - 1].second, 40)) + " and " +
               quoted(shownText(folded[k].second, 40));
    }
    if (!pairs.empty())
      table_.notices.push_back(
          "Warning: labels that differ only in case or surrounding blanks are different "
          "classes: " +
          pairs);
  }

  void startRows(long long headerLine) {
    headerLine_ = headerLine;
    const RoleFinder finder(header_, delimiter_, headerLine);
    roles_ = finder.roles(columns_, true, false);
    findProbabilityColumns(finder);
    const std::size_t models = roles_.predicted.size();
    table_.modelCount = static_cast<int>(models);
    table_.weights.assign(models, 1.0);
    for (std::size_t p : roles_.predicted) table_.modelNames.emplace_back(header_[p]);
    if (!roles_.smiles) table_.structureFile = defaultStructureFile(path_);

    // Role per column; a column may serve as a prediction and also as another role, so roles
    // that share a column are resolved through the per-record values.
    role_.assign(header_.size(), kNone);
    extraRole_.assign(header_.size(), kNone);
    auto assign = [&](std::size_t col, std::int32_t r) {
      if (role_[col] == kNone)
        role_[col] = r;
      else if (extraRole_[col] == kNone)
        extraRole_[col] = r;
      else
        overflow_.emplace_back(col, r);  // rare: a third role on one column
    };
    if (roles_.id) assign(*roles_.id, kId);
    assign(*roles_.experimental, kExperimental);
    if (roles_.smiles) assign(*roles_.smiles, kSmiles);
    for (std::size_t m = 0; m < models; ++m) {
      assign(roles_.predicted[m], static_cast<std::int32_t>(2 * m));
      if (roles_.confidence[m]) assign(*roles_.confidence[m], static_cast<std::int32_t>(2 * m + 1));
    }

    reserveLarge(table_.compounds, expectedRows_);
    if (roles_.id) {
      table_.ids.reserve(expectedRows_);
      table_.idColumn = header_[*roles_.id];
    }
    if (roles_.smiles) table_.smiles.reserve(expectedRows_);
    predicted_.assign(models, -1);
    confidence_.assign(models, 1.0);
    badConfidence_.assign(models, {});
    confidenceBad_.assign(models, false);
  }

  void take(std::int32_t r, std::string_view f, long long line) {
    if (r == kNone) return;
    if (r == kId) {
      checkFieldLength(f, "an id", line);
      idText_.assign(f);
    } else if (r == kExperimental) {
      checkFieldLength(f, "a class label", line);
      experimentalMissing_ = isMissing(f);
      if (!experimentalMissing_) experimental_ = labels_.intern(f, line);
    } else if (r == kSmiles) {
      smilesText_.assign(f);
    } else if (r % 2 == 0) {
      checkFieldLength(f, "a class label", line);
      predicted_[static_cast<std::size_t>(r / 2)] = isMissing(f) ? -1 : labels_.intern(f, line);
    } else {
      const std::size_t m = static_cast<std::size_t>(r / 2);
      double v = 0;
      if (parseNumber(f, v)) {
        confidence_[m] = v;
      } else {
        confidenceBad_[m] = true;
        badConfidence_[m] = shownText(f, kShownField);
      }
    }
  }

  // Marks an interned label as one of a kept row (-1: no label).
  void keep(std::int32_t label) {
    if (label < 0) return;
    const std::size_t i = static_cast<std::size_t>(label);
    if (i >= keptLabel_.size()) keptLabel_.resize(i + 1, 0);
    keptLabel_[i] = 1;
  }

  void readRows(RecordScanner& scanner) {
    const std::size_t models = roles_.predicted.size();
    const std::size_t width = header_.size();
    while (scanner.nextRecord()) {
      const long long line = scanner.recordLine();
      ++row_;
      std::fill(confidence_.begin(), confidence_.end(), 1.0);
      std::fill(confidenceBad_.begin(), confidenceBad_.end(), false);
      std::fill(predicted_.begin(), predicted_.end(), -1);
      std::fill(rowValues_.begin(), rowValues_.end(), kMissing);
      experimentalMissing_ = true;
      const std::size_t count = scanner.readRecord([&](std::size_t i, std::string_view f) {
        if (i >= width) return;
        take(role_[i], f, line);
        if (extraRole_[i] != kNone) take(extraRole_[i], f, line);
        if (!slotOf_.empty() && slotOf_[i] >= 0) takeProbability(static_cast<std::size_t>(slotOf_[i]), f, line);
        if (!overflow_.empty())
          for (const auto& [col, r] : overflow_)
            if (col == i) take(r, f, line);
      });
      if (count != width)
        throw TableFormatError(line, std::to_string(count) + (count == 1 ? " field" : " fields") +
                                         ", expected " + std::to_string(width) + " as in the header");
      if (row_ > std::numeric_limits<std::int32_t>::max()) throw TableFormatError(line, "too many rows");
      if (experimentalMissing_) {
        if (table_.rowsLeftOut++ == 0) table_.firstLeftOutLine = line;
        continue;
      }
      keep(experimental_);
      for (std::size_t m = 0; m < models; ++m) {
        const std::int32_t p = predicted_[m];
        if (p < 0) continue;
        keep(p);
        const std::size_t at = static_cast<std::size_t>(p) * models + m;
        if (at >= predictedBy_.size()) predictedBy_.resize((static_cast<std::size_t>(p) + 1) * models, 0);
        predictedBy_[at] = 1;
      }
      {
        const std::size_t e = static_cast<std::size_t>(experimental_);
        if (e >= keptExperimental_.size()) keptExperimental_.resize(e + 1, 0);
        keptExperimental_[e] = 1;
      }
      Compound& c = table_.compounds.emplace_back();
      c.id = static_cast<std::int32_t>(row_);
      c.experimental = experimental_;
      c.predicted.assign(predicted_.begin(), predicted_.end());
      c.confidence.resize(models);
      for (std::size_t m = 0; m < models; ++m) {
        if (predicted_[m] < 0) {
          c.confidence[m] = 0.0;
        } else if (confidenceBad_[m]) {
          throw TableFormatError(line, "confidence " + quoted(badConfidence_[m]) + " of " +
                                           quoted(header_[*roles_.confidence[m]]) +
                                           " is not a finite number");
        } else {
          c.confidence[m] = confidence_[m];
        }
      }
      keepProbabilities(line);
      // Without an id column the id is the row number, already in Compound::id.
      if (roles_.id) table_.ids.push_back(idText_);
      if (roles_.smiles) table_.smiles.push_back(smilesText_);
    }
    line_ = scanner.line();
  }

  // Probability columns. Each column a candidate group names has a slot; its values are kept per
  // kept row until the labels tell which groups hold.
  static constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
  struct Slot {
    std::size_t column = 0;
    bool joined = false;  // comma-joined probabilities of every class in one field
    bool weak = false;    // a column only the labels' group names: dropped at its first non-probability
    bool dropped = false;
    // Not joined: the slot's values stand in block `block`, at `offset` in each kept row.
    std::size_t block = 0, offset = 0;
    std::vector<double> values;           // joined: every kept row's values in turn
    std::vector<std::int32_t> counts;     // joined: values per kept row
    std::vector<long long> lines;         // joined: each kept row's line
    long long badLine = 0;                // the first value that is no probability
    std::string badText;
  };

  // A number as the table writes it: in a ";" table, one with one "," and no "." has a decimal
  // comma (a European-locale spreadsheet's export).
  bool parseNumber(std::string_view f, double& v) const {
    if (delimiter_ == ';' && f.find('.') == std::string_view::npos) {
      const std::size_t comma = f.find(',');
      if (comma != std::string_view::npos && f.find(',', comma + 1) == std::string_view::npos) {
        std::string dotted(f);
        dotted[comma] = '.';
        return tryParseFloat(dotted, v);
      }
    }
    return tryParseFloat(f, v);
  }

  void findProbabilityColumns(const RoleFinder& finder) {
    std::vector<bool> taken(header_.size(), false);
    for (const auto& col : {roles_.id, roles_.experimental, roles_.smiles})
      if (col) taken[*col] = true;
    for (const auto& col : roles_.confidence)
      if (col) taken[*col] = true;
    if (!columns_.probabilities.empty()) {
      auto groups = templateGroups(header_, columns_.probabilities, roles_.predicted);
      if (!groups)
        finder.fail("a probability column name without {class} chosen (as in \"P (activity={class})\")");
      if (!roles_.predicted.empty() && groups->size() != roles_.predicted.size())
        finder.fail(std::to_string(groups->size()) + " probability column names chosen for " +
                    std::to_string(roles_.predicted.size()) + " prediction columns");
      for (const ProbabilityGroup& g : *groups)
        if (g.columns.empty()) finder.fail("no column named as " + quoted(g.name) + " (chosen for probabilities)");
      groups_ = std::move(*groups);
    } else {
      groups_ = probabilityCandidates(header_, roles_.predicted, taken);
      // Orange's model column holds the model's predictions.
      for (const ProbabilityGroup& g : groups_)
        if (g.layout == ProbabilityLayout::Orange && g.predicted &&
            std::find(roles_.predicted.begin(), roles_.predicted.end(), *g.predicted) == roles_.predicted.end()) {
          roles_.predicted.push_back(*g.predicted);
          roles_.confidence.push_back(std::nullopt);
        }
      if (roles_.predicted.empty() && roles_.experimental) {
        // Chemprop's multiclass output: "<target>_prob", every class's probability in one field.
        const auto joined = finder.byName(std::string(header_[*roles_.experimental]) + "_prob");
        if (joined && !taken[*joined]) {
          ProbabilityGroup g;
          g.layout = ProbabilityLayout::Joined;
          g.name = std::string(header_[*joined]);
          g.columns = {*joined};
          for (ProbabilityGroup& other : groups_) {
            const auto at = std::find(other.columns.begin(), other.columns.end(), *joined);
            if (at == other.columns.end()) continue;
            other.labels.erase(other.labels.begin() + (at - other.columns.begin()));
            other.columns.erase(at);
          }
          groups_.push_back(std::move(g));
        }
      }
      // A binary table's one P(positive) column counts only when the experimental column was
      // chosen: a header this bare gives nothing else to go by.
      positivePossible_ = roles_.predicted.empty() && columns_.experimental.has_value();
    }
    if (roles_.predicted.size() > static_cast<std::size_t>(kMaxModels)) finder.fail("more prediction columns than the limit");
    bool any = false;
    for (const ProbabilityGroup& g : groups_)
      any = any || (g.layout != ProbabilityLayout::Labels && !g.columns.empty()) ||
            (g.layout == ProbabilityLayout::Labels && positivePossible_) ||
            (g.layout == ProbabilityLayout::Labels && g.columns.size() >= 2);
    if (roles_.predicted.empty() && !any) finder.failNoPrediction();

    slotOf_.assign(header_.size(), -1);
    for (const ProbabilityGroup& g : groups_) {
      Block block;
      for (std::size_t col : g.columns) {
        if (slotOf_[col] >= 0) continue;
        slotOf_[col] = static_cast<std::int32_t>(slots_.size());
        Slot& slot = slots_.emplace_back();
        slot.column = col;
        slot.joined = g.layout == ProbabilityLayout::Joined;
        slot.weak = g.layout == ProbabilityLayout::Labels;
        if (slot.joined) continue;
        slot.block = blocks_.size();
        slot.offset = block.slots.size();
        block.slots.push_back(slotOf_[col]);
      }
      if (block.slots.empty()) continue;
      // Room for every row at once: grown by doubling, a million rows' values would be copied
      // and faulted in about twice.
      reserveLarge(block.values, expectedRows_ * block.slots.size());
      blocks_.push_back(std::move(block));
    }
    if (slots_.empty()) slotOf_.clear();
    rowValues_.assign(slots_.size(), kMissing);
    rowJoined_.assign(slots_.size(), std::string());
  }

  // "0.d...d" with up to 15 digits after the point, the form of nearly every probability a tool
  // writes: the digits as an integer over an exact power of ten, the correctly rounded value
  // as tryParseFloat gives it, without its general checks.
  static bool plainProbability(std::string_view f, double& v) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (f.size() < 3 || f.size() > 17 || f[0] != '0' || f[1] != '.') return false;
    std::uint64_t digits = 0;
    for (std::size_t i = 2; i < f.size(); ++i) {
      const auto d = static_cast<unsigned>(f[i] - '0');
      if (d > 9) return false;
      digits = digits * 10 + d;
    }
    v = static_cast<double>(digits) / kPowers[f.size() - 2];
    return true;
  }

  void takeProbability(std::size_t s, std::string_view f, long long line) {
    Slot& slot = slots_[s];
    if (slot.dropped) return;
    if (slot.joined) {
      rowJoined_[s].assign(f);
      return;
    }
    double v = 0;
    if (plainProbability(f, v)) {
      rowValues_[s] = v;
      return;
    }
    if (isMissing(f)) return;
    if (parseNumber(f, v) && v >= 0 && v <= 1) {
      rowValues_[s] = v;
      return;
    }
    if (slot.weak) {
      slot.dropped = true;
    } else if (slot.badLine == 0) {
      slot.badLine = line;
      slot.badText = shownText(f, 40);
    }
  }

  void keepProbabilities(long long line) {
    for (Block& b : blocks_)
      for (const std::int32_t s : b.slots) b.values.push_back(rowValues_[static_cast<std::size_t>(s)]);
    for (std::size_t s = 0; s < slots_.size(); ++s) {
      Slot& slot = slots_[s];
      if (slot.dropped || !slot.joined) continue;
      std::int32_t count = 0;
      std::string_view rest = rowJoined_[s];
      if (!isMissing(rest))
        for (;;) {
          const std::size_t comma = rest.find(',');
          const std::string_view f = rest.substr(0, comma);
          double v = 0;
          if (!(tryParseFloat(f, v) && v >= 0 && v <= 1) && slot.badLine == 0) {
            slot.badLine = line;
            slot.badText = shownText(f, 40);
          }
          slot.values.push_back(v);
          ++count;
          if (comma == std::string_view::npos) break;
          rest.remove_prefix(comma + 1);
        }
      slot.counts.push_back(count);
      slot.lines.push_back(line);
      rowJoined_[s].clear();
    }
  }

  // The class a probability column's label names: its text, or the same number; -1 for none.
  int classOfLabel(const std::vector<std::string>& classTexts, std::string_view label) const {
    for (std::size_t k = 0; k < classTexts.size(); ++k)
      if (classTexts[k] == label) return static_cast<int>(k);
    double v = 0, w = 0;
    if (!tryParseFloat(label, v)) return -1;
    for (std::size_t k = 0; k < classTexts.size(); ++k)
      if (tryParseFloat(classTexts[k], w) && w == v) return static_cast<int>(k);
    return -1;
  }

  std::string columnList(const std::vector<std::size_t>& columns) const {
    std::string s;
    for (std::size_t i = 0; i < columns.size() && i < 6; ++i) s += (i ? ", " : "") + quoted(header_[columns[i]]);
    if (columns.size() > 6) s += ", ...";
    return s;
  }

  // Which candidate groups hold now that the classes are known, and the models they make.
  void settleProbabilities() {
    if (groups_.empty()) return;
    const int classCount = table_.classCount;
    std::vector<std::string> classTexts;
    for (int k = 0; k < classCount; ++k) classTexts.push_back(classLabel(table_, k));

    struct Accepted {
      const ProbabilityGroup* group;
      std::vector<std::int32_t> slotOfClass;  // joined: the one slot at [0]
    };
    std::vector<Accepted> accepted;
    auto samePlace = [](const ProbabilityGroup& a, const ProbabilityGroup& b) {
      return a.predicted ? a.predicted == b.predicted : !b.predicted && a.plain && b.plain;
    };
    for (int pass = 0; pass < 2; ++pass)
      for (const ProbabilityGroup& g : groups_) {
        const bool labels = g.layout == ProbabilityLayout::Labels;
        if (labels != (pass == 1) || g.columns.empty()) continue;
        Accepted a{&g, std::vector<std::int32_t>(static_cast<std::size_t>(classCount), -1)};
        bool holds = true;
        if (g.layout == ProbabilityLayout::Joined) {
          a.slotOfClass = {slotOf_[g.columns[0]]};
        } else {
          int covered = 0;
          for (std::size_t j = 0; j < g.columns.size() && holds; ++j) {
            const Slot& slot = slots_[static_cast<std::size_t>(slotOf_[g.columns[j]])];
            const int k = classOfLabel(classTexts, g.labels[j]);
            if (k < 0 || slot.dropped) {
              holds = labels;  // the labels' group takes only the columns named as classes
              continue;
            }
            if (a.slotOfClass[static_cast<std::size_t>(k)] >= 0) {
              holds = false;
              break;
            }
            a.slotOfClass[static_cast<std::size_t>(k)] = slotOf_[g.columns[j]];
            ++covered;
          }
          holds = holds && covered == classCount && classCount >= 2;
          if (g.layout == ProbabilityLayout::Template && !holds)
            refuse("the columns named as " + quoted(g.name) + " (" + columnList(g.columns) +
                   ") are not one per class label (" + someLabels(std::vector<std::string_view>(
                                                           classTexts.begin(), classTexts.end())) +
                   ")");
        }
        if (!holds) continue;
        bool placed = false;
        for (const Accepted& other : accepted)
          if (samePlace(*other.group, g)) {
            if (labels) placed = true;  // the weaker reading gives way
            else
              refuse("the probability columns " + columnList(other.group->columns) + " and " +
                     columnList(g.columns) + " both fit " +
                     (g.predicted ? "the prediction column " + quoted(header_[*g.predicted]) : std::string("one model")) +
                     ": choose one set with --proba (or in the column dialog)");
          }
        if (placed) continue;
        if (!g.predicted && g.plain && !roles_.predicted.empty())
          refuse("the probability columns " + columnList(g.columns) +
                 " belong to none of the prediction columns " + columnList(roles_.predicted) +
                 ": name them with --proba, one per prediction column (or in the column dialog)");
        accepted.push_back(std::move(a));
      }

    const PositiveColumn positive = accepted.empty() ? positiveColumn(classTexts) : PositiveColumn{};
    if (accepted.empty() && positive.slot < 0) {
      if (roles_.predicted.empty()) RoleFinder(header_, delimiter_, headerLine_).failNoPrediction();
      return;
    }

    // Values that are no probabilities in a group that holds: refused at their line.
    for (const Accepted& a : accepted)
      for (std::int32_t s : a.slotOfClass)
        if (s >= 0 && slots_[static_cast<std::size_t>(s)].badLine)
          throw TableFormatError(slots_[static_cast<std::size_t>(s)].badLine,
                                 "probability " + quoted(slots_[static_cast<std::size_t>(s)].badText) + " of " +
                                     quoted(header_[slots_[static_cast<std::size_t>(s)].column]) +
                                     " is not a number from 0 to 1");

    // Models: the prediction columns, then the groups that stand for a model of their own.
    std::vector<const Accepted*> ofModel(roles_.predicted.size(), nullptr);
    std::vector<const Accepted*> own;
    for (const Accepted& a : accepted) {
      if (a.group->predicted) {
        const auto at = std::find(roles_.predicted.begin(), roles_.predicted.end(), *a.group->predicted);
        ofModel[static_cast<std::size_t>(at - roles_.predicted.begin())] = &a;
      } else {
        own.push_back(&a);
      }
    }
    const std::size_t n = table_.compounds.size();
    const std::size_t K = static_cast<std::size_t>(classCount);
    const std::size_t readModels = roles_.predicted.size();
    const std::size_t models = readModels + own.size() + (positive.slot >= 0 ? 1 : 0);
    if (models > static_cast<std::size_t>(kMaxModels)) refuse("more models than the limit");
    table_.modelCount = static_cast<int>(models);
    table_.weights.assign(models, 1.0);
    table_.probabilities.assign(models, {});
    for (const Accepted* a : own) table_.modelNames.push_back(a->group->name);
    if (positive.slot >= 0) table_.modelNames.emplace_back(header_[slots_[static_cast<std::size_t>(positive.slot)].column]);

    // How many models read each block: only a block one model reads can become its table.
    std::vector<int> blockUses(blocks_.size(), 0);
    for (const Accepted& a : accepted) {
      if (a.group->layout == ProbabilityLayout::Joined) continue;
      std::vector<bool> seen(blocks_.size(), false);
      for (const std::int32_t sl : a.slotOfClass)
        if (sl >= 0 && !seen[slots_[static_cast<std::size_t>(sl)].block]) {
          seen[slots_[static_cast<std::size_t>(sl)].block] = true;
          ++blockUses[slots_[static_cast<std::size_t>(sl)].block];
        }
    }
    auto fill = [&](std::size_t m, const Accepted& a) {
      std::vector<double>& p = table_.probabilities[m];
      if (a.group->layout == ProbabilityLayout::Joined) {
        reserveLarge(p, n * K);
        p.assign(n * K, kMissing);
        const Slot& slot = slots_[static_cast<std::size_t>(a.slotOfClass[0])];
        if (!table_.classLabels.empty())
          refuse("the column " + quoted(header_[slot.column]) +
                 " holds the probabilities of the classes 0 to k-1 in turn, but the experimental classes are " +
                 someLabels(std::vector<std::string_view>(classTexts.begin(), classTexts.end())));
        std::size_t at = 0;
        for (std::size_t i = 0; i < n; ++i) {
          const auto count = static_cast<std::size_t>(slot.counts[i]);
          if (count != 0 && count != K)
            throw TableFormatError(slot.lines[i], std::to_string(count) + " probabilities in " +
                                                      quoted(header_[slot.column]) + ", expected " +
                                                      std::to_string(K) + ", one per class");
          for (std::size_t k = 0; k < count; ++k) p[i * K + k] = slot.values[at + k];
          at += count;
        }
        return;
      }
      // A block that holds exactly this model's columns in class order, and nothing another
      // model reads, is the table's as it stands.
      const Slot& first = slots_[static_cast<std::size_t>(a.slotOfClass[0])];
      Block& block = blocks_[first.block];
      bool whole = block.slots.size() == K && blockUses[first.block] == 1;
      for (std::size_t k = 0; k < K && whole; ++k) whole = block.slots[k] == a.slotOfClass[k];
      if (whole) {
        p = std::move(block.values);
        return;
      }
      reserveLarge(p, n * K);
      // Row by row: the table's memory is written once, front to back.
      for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < K; ++k) p.push_back(slotValue(slots_[static_cast<std::size_t>(a.slotOfClass[k])], i));
    };
    for (std::size_t m = 0; m < readModels; ++m)
      if (ofModel[m]) fill(m, *ofModel[m]);
    for (std::size_t j = 0; j < own.size(); ++j) fill(readModels + j, *own[j]);
    if (positive.slot >= 0) {
      std::vector<double>& p = table_.probabilities[models - 1];
      const Slot& slot = slots_[static_cast<std::size_t>(positive.slot)];
      const std::size_t pos = static_cast<std::size_t>(positive.cls), neg = 1 - pos;
      reserveLarge(p, n * K);
      p.assign(n * K, kMissing);
      for (std::size_t i = 0; i < n; ++i)
        if (const double v = slotValue(slot, i); !std::isnan(v)) {
          p[i * K + pos] = v;
          p[i * K + neg] = 1 - v;
        }
      table_.positiveClass = positive.cls;
    }

    // A model given only by probabilities predicts the class of the largest (the first in class
    // order on a tie; none when all are missing); with probabilities, a compound's confidence is
    // P(its predicted class).
    // Compound by compound, every model in turn: the compounds are walked once.
    for (std::size_t i = 0; i < n; ++i) {
      Compound& c = table_.compounds[i];
      c.predicted.resize(models, classCount);
      c.confidence.resize(models, 0.0);
      for (std::size_t m = 0; m < models; ++m) {
        if (table_.probabilities[m].empty()) continue;
        const bool ownPrediction = m >= readModels;
        const bool byThreshold = positive.slot >= 0 && m == models - 1;
        const double* row = table_.probabilities[m].data() + i * K;
        if (byThreshold) {
          const double v = row[positive.cls];
          c.predicted[m] = std::isnan(v) ? classCount : (v >= 0.5 ? positive.cls : 1 - positive.cls);
        } else if (ownPrediction) {
          int best = -1;
          for (std::size_t k = 0; k < K; ++k)
            if (!std::isnan(row[k]) && (best < 0 || row[k] > row[best])) best = static_cast<int>(k);
          c.predicted[m] = best < 0 ? classCount : best;
        }
        const int predicted = c.predicted[m];
        c.confidence[m] = predicted < classCount && !std::isnan(row[predicted]) ? row[predicted] : 0.0;
      }
    }
  }

  struct PositiveColumn {
    std::int32_t slot = -1;
    int cls = -1;
  };

  // Chemprop's binary output: the one column left whose values all lie in [0, 1] is P(positive).
  PositiveColumn positiveColumn(const std::vector<std::string>& classTexts) const {
    if (!positivePossible_) return {};
    std::vector<std::size_t> candidates;
    std::int32_t slot = -1;
    for (std::size_t s = 0; s < slots_.size(); ++s) {
      const Slot& sl = slots_[s];
      if (sl.joined || sl.dropped || sl.badLine) continue;
      bool any = false;
      for (std::size_t i = 0; i < table_.compounds.size() && !any; ++i) any = !std::isnan(slotValue(sl, i));
      if (!any) continue;
      candidates.push_back(sl.column);
      slot = static_cast<std::int32_t>(s);
    }
    if (candidates.empty()) return {};
    if (candidates.size() > 1)
      refuse("more than one column could hold the probabilities (" + columnList(candidates) +
             "): choose the column with --proba (or in the column dialog)");
    if (classTexts.size() != 2)
      refuse("the column " + quoted(header_[candidates[0]]) + " holds probabilities, but the experimental column " +
             quoted(header_[*roles_.experimental]) + " has " + std::to_string(classTexts.size()) +
             " classes, not two: name the column of each class's probability with --proba");
    int cls = -1;
    if (columns_.positive) {
      cls = classOfLabel(classTexts, *columns_.positive);
      if (cls < 0)
        refuse("the positive class " + quoted(*columns_.positive) + " is none of the classes " +
               quoted(classTexts[0]) + " and " + quoted(classTexts[1]));
    } else {
      cls = defaultPositiveClass(classTexts);
      if (cls < 0)
        throw PositiveClassError("\"" + path_ + "\": the column " + quoted(header_[candidates[0]]) +
                                     " holds P(positive): name the positive class, " + quoted(classTexts[0]) +
                                     " or " + quoted(classTexts[1]) + ", with --positive LABEL",
                                 classTexts);
    }
    return {slot, cls};
  }

  const std::string& path_;
  CsvColumns columns_;  // a copy: an Orange header may name the experimental column
  std::size_t expectedRows_ = 0;
  long long headerLine_ = 1;
  std::vector<ProbabilityGroup> groups_;
  std::vector<Slot> slots_;
  // The values of a group's columns, row after row (one column each in the order of the group
  // that first named them): a model's probabilities are mostly one block in class order, which
  // then becomes the table's without a copy.
  struct Block {
    std::vector<std::int32_t> slots;
    std::vector<double> values;
  };
  std::vector<Block> blocks_;
  double slotValue(const Slot& slot, std::size_t row) const {
    const Block& b = blocks_[slot.block];
    return b.values[row * b.slots.size() + slot.offset];
  }
  std::vector<std::int32_t> slotOf_;  // per column; -1 without a slot (empty: no slots at all)
  std::vector<double> rowValues_;     // per slot, the record being read
  std::vector<std::string> rowJoined_;
  bool positivePossible_ = false;
  char delimiter_ = ',';
  long long line_ = 1;  // where the next piece starts
  std::deque<std::string> headerStorage_;
  std::vector<std::string_view> header_;
  Roles roles_;
  std::vector<std::int32_t> role_, extraRole_;
  std::vector<std::pair<std::size_t, std::int32_t>> overflow_;
  PredictionTable table_;
  LabelInterner labels_;
  std::vector<char> keptLabel_;         // per interned label: seen in a kept row
  std::vector<char> keptExperimental_;  // per interned label: an experimental class of a kept row
  std::vector<char> predictedBy_;       // [label * models + m]: model m predicts it in a kept row
  long long row_ = 0;
  // The values of the role columns in the record being read.
  std::int32_t experimental_ = -1;
  bool experimentalMissing_ = true;
  std::vector<std::int32_t> predicted_;
  std::vector<double> confidence_;
  std::vector<std::string> badConfidence_;
  std::vector<bool> confidenceBad_;
  std::string idText_, smilesText_;
};

}  // namespace

PredictionTable readCsvTable(const std::string& path, const CsvColumns& columns) {
  return readCsvFile(path, columns, kCsvBlockBytes);
}

PredictionTable readCsvFile(const std::string& path, const CsvColumns& columns, std::size_t blockBytes) {
  return readCsvFile(path, columns, blockBytes, nullptr);
}

PredictionTable readCsvFile(const std::string& path, const CsvColumns& columns, std::size_t blockBytes,
                            long long* endLine) {
  FileBlocks file(path);
  CsvTableBuilder builder(path, columns);
  blockBytes = std::max<std::size_t>(blockBytes, 1);
  std::string buffer;
  buffer.reserve(2 * blockBytes);
  bool fileStart = true;
  bool whole = false;         // the rest of the file is read as one piece
  std::int64_t consumed = 0;  // bytes of the file read as pieces
  for (;;) {
    const std::size_t before = buffer.size();
    const bool more = file.appendTo(buffer, blockBytes);
    std::size_t cut = buffer.size();
    if (more) {
      // A quoted field may hold line ends, and only its record tells where it closes: from a
      // quote on, the rest of the file is one piece. So is a line longer than a block.
      const std::string_view added = std::string_view(buffer).substr(before);
      const std::size_t newline = added.rfind('\n');
      if (!whole && (added.find('"') != std::string_view::npos || newline == std::string_view::npos)) {
        whole = true;
        // Room for the rest at once: a buffer that doubles would hold the file about twice.
        const std::int64_t rest = std::max<std::int64_t>(file.size() - consumed, 0);
        reserveLarge(buffer, static_cast<std::size_t>(rest) + blockBytes);
      }
      if (whole) continue;
      cut = before + newline + 1;
    }
    const std::string_view piece = std::string_view(buffer).substr(0, cut);
    if (fileStart) {
      // Rows as lines in what was read first, over the whole file.
      const double lines = static_cast<double>(std::count(buffer.begin(), buffer.end(), '\n')) + 1;
      const double bytes = static_cast<double>(std::max<std::size_t>(buffer.size(), 1));
      const double size = static_cast<double>(std::max<std::int64_t>(file.size(), 1));
      builder.expectRows(static_cast<std::size_t>(std::min(lines / bytes * size * 1.02 + 16, 1e9)));
    }
    builder.read(piece, fileStart);
    fileStart = false;
    if (!more) break;
    buffer.erase(0, cut);
    consumed += static_cast<std::int64_t>(cut);
  }
  if (endLine) *endLine = builder.endLine();
  return builder.finish();
}

PredictionTable readCsvText(const std::string& path, std::string_view text, const CsvColumns& columns) {
  return readCsvText(path, text, columns, nullptr);
}

PredictionTable readCsvText(const std::string& path, std::string_view text, const CsvColumns& columns,
                            long long* endLine) {
  CsvTableBuilder builder(path, columns);
  builder.expectRows(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  builder.read(text, true);
  if (endLine) *endLine = builder.endLine();
  return builder.finish();
}

std::string csvField(std::string_view text, char delimiter) {
  bool plain = true;
  for (char c : text)
    if (c == delimiter || c == '"' || c == '\n' || c == '\r') plain = false;
  if (!text.empty() &&
      (static_cast<unsigned char>(text.front()) <= 32 || static_cast<unsigned char>(text.back()) <= 32))
    plain = false;
  if (plain) return std::string(text);
  std::string q = "\"";
  for (char c : text) {
    q += c;
    if (c == '"') q += '"';
  }
  return q + "\"";
}

bool runsAsFormula(std::string_view text) {
  if (text.empty()) return false;
  const char c = text.front();
  double number = 0;
  return (c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r') &&
         !tryParseFloat(text, number);
}

std::string csvTextField(std::string_view text, char delimiter) {
  if (runsAsFormula(text)) return csvField("'" + std::string(text), delimiter);
  return csvField(text, delimiter);
}

std::string tsvField(std::string_view text) {
  if (text.find_first_of("\t\r\n\"") == std::string_view::npos) return std::string(text);
  std::string q = "\"";
  for (char c : text) {
    q += c;
    if (c == '"') q += '"';
  }
  return q + "\"";
}

std::string tsvTextField(std::string_view text) {
  if (runsAsFormula(text)) return tsvField("'" + std::string(text));
  return tsvField(text);
}

std::string tsvTextRow(std::initializer_list<std::string_view> fields) {
  std::string row;
  bool first = true;
  for (const std::string_view f : fields) {
    if (!first) row += '\t';
    first = false;
    row += tsvTextField(f);
  }
  return row;
}

}  // namespace results

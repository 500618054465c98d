#include "reader_support.h"

#include <filesystem>

#include "csv_table_reader.h"
#include "errors.h"
#include "number_text.h"
#include "paths.h"
#include "table_readers.h"
#include "text_file.h"

namespace results {

std::string defaultStructureFile(const std::string& path) {
  const std::string sdf = path.substr(0, path.size() - extensionOf(path).size()) + ".sdf";
  std::error_code ec;
  return std::filesystem::is_regular_file(sdf, ec) ? sdf : std::string();
}

std::string namedStructureFile(const std::string& tablePath, const std::string& named) {
  if (named.empty() || named.front() == '/' || named.front() == '~') return named;
  std::error_code ec;
  if (std::filesystem::exists(named, ec)) return named;
  // An empty folder is the working folder, where the name as written was already looked for.
  const std::string folder = folderOf(tablePath);
  const std::string inFolder = folder + named;
  if (!folder.empty() && std::filesystem::is_regular_file(inFolder, ec)) return inFolder;
  const std::size_t slash = named.find_last_of('/');
  if (slash != std::string::npos) {
    const std::string byName = folder + named.substr(slash + 1);
    if (std::filesystem::is_regular_file(byName, ec)) return byName;
  }
  return named;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::int32_t intInRange(std::string_view text, int low, int high, const char* what, long long lineNumber) {
  const std::int32_t n = parseInt(text);
  if (n < low || n > high)
    throw TableFormatError(lineNumber, std::string(what) + " " + quoted(text) + " is not in " +
                                           std::to_string(low) + ".." + std::to_string(high));
  return n;
}

std::optional<TableFormat> tableFormatOf(const std::string& path) {
  const std::string ext = extensionOf(path);
  if (ext == ".txt" || ext == ".TXT") return TableFormat::Tagged;
  if (ext == ".out" || ext == ".OUT") return TableFormat::WekaListing;
  const std::string lower = lowerExtensionOf(path);
  if (lower == ".csv" || lower == ".tsv" || lower == ".tab") return TableFormat::Csv;
  return std::nullopt;
}

namespace {

// What a table that failed to read is when it is no table of its format: an SD file (a molfile
// counts line on line 4, or a record's end) or a tab-separated table with a header under a
// tagged table's name. Plain text for the message, empty when neither.
std::string misnamedKind(std::string_view text, TableFormat format) {
  std::vector<std::string_view> lines;
  std::size_t at = 0;
  while (at < text.size() && lines.size() < 6) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    at = end + 1;
  }
  for (std::size_t i = 0; i < lines.size(); ++i)
    if ((i == 3 && (lines[i].find("V2000") != std::string_view::npos ||
                    lines[i].find("V3000") != std::string_view::npos)) ||
        lines[i] == "M  END" || lines[i] == "$$$$")
      return "this is a structure file: choose it in the structure box";
  if (format == TableFormat::Tagged && !lines.empty() && !lines[0].starts_with("#") &&
      lines[0].find('\t') != std::string_view::npos)
    return "looks like a tab-separated table: name it .tsv";
  return {};
}

// A failed read of a file named as one format that holds another says what it holds.
[[noreturn]] void rethrowNamingMisnamed(const std::string& path, std::string_view start, TableFormat format) {
  const std::string kind = misnamedKind(start, format);
  if (!kind.empty()) throw Error("\"" + path + "\": " + kind);
  throw;
}

// The first few kilobytes of a file, enough to tell what it holds; empty when it cannot be read.
std::string fileStart(const std::string& path) {
  try {
    FileBlocks file(path);
    std::string text;
    file.appendTo(text, 4096);
    return text;
  } catch (const Error&) {
    return {};
  }
}

// Runs a read; its failure comes back with the same type and the file and line in its message.
// A file that cannot be opened names its path already and has no line.
template <class Read>
PredictionTable placedRead(const std::string& path, Read&& read) {
  long long line = 0;
  try {
    return read(&line);
  } catch (const FileError&) {
    throw;
  } catch (const CsvHeaderError& e) {
    if (!e.path().empty()) throw;
    throw CsvHeaderError(path, e);
  } catch (const TableFormatError& e) {
    if (!e.path().empty()) throw;
    throw TableFormatError(path, e.line(), e.detail());
  } catch (const IndexError& e) {
    throw IndexError(e.index(), placedMessage(path, line, e.what()));
  } catch (const ConvertError& e) {
    throw ConvertError(placedMessage(path, line, e.what()));
  }
}

}  // namespace

PredictionTable readTable(const std::string& path, TableFormat format, const CsvColumns& columns) {
  try {
    return placedRead(path, [&](long long* line) {
      switch (format) {
        case TableFormat::Tagged:
          return readTaggedText(path, TextFile(path).text(), line);
        case TableFormat::WekaListing:
          return readWekaText(path, TextFile(path).text(), line);
        case TableFormat::Csv:
          break;
      }
      return readCsvFile(path, columns, kCsvBlockBytes, line);
    });
  } catch (const FileError&) {
    throw;
  } catch (const Error&) {
    rethrowNamingMisnamed(path, fileStart(path), format);
  }
}

PredictionTable readTableText(const std::string& path, std::string_view text, TableFormat format,
                              const CsvColumns& columns) {
  try {
    return placedRead(path, [&](long long* line) {
      switch (format) {
        case TableFormat::Tagged:
          return readTaggedText(path, text, line);
        case TableFormat::WekaListing:
          return readWekaText(path, text, line);
        case TableFormat::Csv:
          break;
      }
      return readCsvText(path, text, columns, line);
    });
  } catch (const FileError&) {
    throw;
  } catch (const Error&) {
    rethrowNamingMisnamed(path, text.substr(0, 4096), format);
  }
}

}  // namespace results

// Failures of the results library. Each carries the exact message the user sees; the
// window's general error display and the batch tool print what().
#pragma once

#include <string>
#include <string_view>

#include "quillmark_error.h"

namespace results {

// A hostile file can hold a "number" or a header of many megabytes; a message needs only its
// start: the first max bytes and "...", cut before a UTF-8 continuation byte so the text stays
// valid.
inline std::string shownText(std::string_view text, std::size_t max) {
  if (text.size() <= max) return std::string(text);
  std::size_t n = max;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return std::string(text.substr(0, n)) + "...";
}

// A reader's failure as the user is shown it, whatever its kind: the file, the line, then what
// is wrong there: "File \"data/set.txt\", line 7: \"abc\" is an invalid integer".
inline std::string placedMessage(const std::string& path, long long line, const std::string& what) {
  return "File \"" + path + "\", line " + std::to_string(line) + ": " + what;
}

// Root of every error this library raises.
class Error : public quillmark::Error {
public:
  using quillmark::Error::Error;
};

// Number text that is not a number: "\"abc\" is an invalid integer" / "... invalid float".
class ConvertError : public Error {
public:
  using Error::Error;
  static ConvertError invalidInteger(std::string_view text) {
    return ConvertError("\"" + shown(text) + "\" is an invalid integer");
  }
  static ConvertError invalidFloat(std::string_view text) {
    return ConvertError("\"" + shown(text) + "\" is an invalid float");
  }

private:
  static std::string shown(std::string_view text) { return shownText(text, 64); }
};

// A position that does not exist (a field of a line, a class, a compound):
// "List index (3) out of bounds".
class IndexError : public Error {
public:
  explicit IndexError(long long index)
      : Error("List index (" + std::to_string(index) + ") out of bounds"), index_(index) {}
  // The same failure with its message placed in a file (see placedMessage).
  IndexError(long long index, const std::string& message) : Error(message), index_(index) {}
  long long index() const noexcept { return index_; }

private:
  long long index_;
};

// A file that cannot be read or written; the message names the path.
class FileError : public Error {
public:
  FileError(const char* action, const std::string& path, const std::string& reason)
      : Error(std::string("Unable to ") + action + " file \"" + path + "\": " + reason), path_(path) {}
  const std::string& path() const noexcept { return path_; }

private:
  std::string path_;
};

// "Unable to open file \"<path>\": <reason>".
class FileOpenError : public FileError {
public:
  FileOpenError(const std::string& path, const std::string& reason) : FileError("open", path, reason) {}
};

// "Unable to create file \"<path>\": <reason>".
class FileCreateError : public FileError {
public:
  FileCreateError(const std::string& path, const std::string& reason) : FileError("create", path, reason) {}
};

// A table that breaks the rules of its format in a way that would put a value outside the
// table's index ranges (class out of range, data before "#Classes", ...). The message names
// the line number and the offending value: "Line 7: experimental class \"5\" is not in 0..2".
class TableFormatError : public Error {
public:
  TableFormatError(long long line, const std::string& what)
      : Error("Line " + std::to_string(line) + ": " + what), line_(line), detail_(what) {}
  // The same failure placed in its file: "File \"<path>\", line <n>: <what>".
  TableFormatError(const std::string& path, long long line, const std::string& what)
      : Error(placedMessage(path, line, what)), line_(line), detail_(what), path_(path) {}
  long long line() const noexcept { return line_; }
  // The message without its place.
  const std::string& detail() const noexcept { return detail_; }
  // The file it is placed in; empty when it is not.
  const std::string& path() const noexcept { return path_; }

private:
  long long line_;
  std::string detail_;
  std::string path_;
};

}  // namespace results

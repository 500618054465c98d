// Failures of the results library. Each carries the exact message the user sees; the
// window's general error display and the batch tool print what().
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Root of every error this library raises.
class EQuillmarkError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Number text that is not a number: "\"abc\" is an invalid integer" / "... invalid float".
class EConvertError : public EQuillmarkError {
public:
  using EQuillmarkError::EQuillmarkError;
  static EConvertError InvalidInteger(std::string_view Text) {
    return EConvertError("\"" + Shown(Text) + "\" is an invalid integer");
  }
  static EConvertError InvalidFloat(std::string_view Text) {
    return EConvertError("\"" + Shown(Text) + "\" is an invalid float");
  }

private:
  // A hostile file can hold a "number" of many megabytes; a message box needs only its start.
  // Cut before a UTF-8 continuation byte so the shown text stays valid.
  static std::string Shown(std::string_view Text) {
    constexpr std::size_t kMax = 64;
    if (Text.size() <= kMax) return std::string(Text);
    std::size_t N = kMax;
    while (N > 0 && (static_cast<unsigned char>(Text[N]) & 0xC0) == 0x80) --N;
    return std::string(Text.substr(0, N)) + "...";
  }
};

// A list position that does not exist: "List index (3) out of bounds".
class EListError : public EQuillmarkError {
public:
  explicit EListError(long long Index)
      : EQuillmarkError("List index (" + std::to_string(Index) + ") out of bounds"), FIndex(Index) {}
  long long Index() const noexcept { return FIndex; }

private:
  long long FIndex;
};

// A file that cannot be read or written; the message names the path.
class EFileError : public EQuillmarkError {
public:
  EFileError(const char* Action, const std::string& Path, const std::string& Reason)
      : EQuillmarkError(std::string("Unable to ") + Action + " file \"" + Path + "\": " + Reason), FPath(Path) {}
  const std::string& Path() const noexcept { return FPath; }

private:
  std::string FPath;
};

// "Unable to open file \"<path>\": <reason>".
class EFOpenError : public EFileError {
public:
  EFOpenError(const std::string& Path, const std::string& Reason) : EFileError("open", Path, Reason) {}
};

// "Unable to create file \"<path>\": <reason>".
class EFCreateError : public EFileError {
public:
  EFCreateError(const std::string& Path, const std::string& Reason) : EFileError("create", Path, Reason) {}
};

// A table that breaks the rules of its format in a way that would put a value outside the
// table's index ranges (class out of range, data before "#Classes", ...). The message names
// the line number and the offending value: "Line 7: experimental class \"5\" is not in 0..2".
class ETableFormatError : public EQuillmarkError {
public:
  ETableFormatError(long long Line, const std::string& What)
      : EQuillmarkError("Line " + std::to_string(Line) + ": " + What), FLine(Line) {}
  long long Line() const noexcept { return FLine; }

private:
  long long FLine;
};

// Text files as the readers and writers of this library see them (internal).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// The whole file as one read-only buffer. EFOpenError naming the path when it cannot be read.
class TTextFile {
public:
  explicit TTextFile(const std::string& Path);
  TTextFile(const TTextFile&) = delete;
  TTextFile& operator=(const TTextFile&) = delete;
  std::string_view Text() const { return FText; }

private:
  std::string FRead;
  std::string_view FText;
};

// Writes every line followed by LF. The file appears complete or not at all: the text goes to
// a temporary file in the same folder, which is then renamed over Path. EFCreateError naming
// Path on failure.
void SaveLinesAtomic(const std::string& Path, const std::vector<std::string>& Lines);

// Walks a buffer line by line; lines end at LF, CR or CR LF. A UTF-8 byte-order mark at the
// start is skipped.
class TLineReader {
public:
  explicit TLineReader(std::string_view Text);
  // False at the end of the buffer. LineNo counts from 1.
  bool Next(std::string_view& Line);
  long long LineNo() const { return FLineNo; }

private:
  std::string_view FText;
  std::size_t FPos = 0;
  long long FLineNo = 0;
};

// Splits one line into fields without copying: runs of characters 0..32 separate; a field that
// begins with a double quote runs to the next double quote that is not doubled, and loses its
// quotes (doubled quotes inside become one). With a Delim (',' or ':') that character also ends
// a field, and two in a row, or one at the end, give an empty field.
// Splitting stops after MaxFields fields: a reader asks only for the fields it can use, so a
// hostile line of millions of fields costs no more than a short one.
class TFieldSplitter {
public:
  void Split(std::string_view Line, char Delim = 0, std::size_t MaxFields = SIZE_MAX);
  std::size_t Count() const { return FFields.size(); }
  // The field at 0-based Index; EListError "List index (Index) out of bounds" past the end.
  std::string_view operator[](std::size_t Index) const;

private:
  std::vector<std::string_view> FFields;
  std::deque<std::string> FUnquoted;  // stable storage for quoted fields with doubled quotes
};

// The first field of Text split at Delim by the rules above; empty when there is none.
std::string_view FirstPart(std::string_view Text, char Delim, TFieldSplitter& Scratch);

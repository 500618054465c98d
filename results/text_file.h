// Text files as the readers and writers of this library see them (internal).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "atomic_file.h"

namespace results {

// A file read a block at a time, for readers that need not hold all of it. Read, not mapped: a
// file rewritten or truncated by another program while it is read must not bring the process
// down with SIGBUS. FileOpenError naming the path when it cannot be read or is no regular file
// (a device or a pipe, which may never end).
class FileBlocks {
public:
  explicit FileBlocks(const std::string& path);
  ~FileBlocks();
  FileBlocks(const FileBlocks&) = delete;
  FileBlocks& operator=(const FileBlocks&) = delete;
  // Appends up to `bytes` more of the file to buffer; false at the end of the file.
  bool appendTo(std::string& buffer, std::size_t bytes);
  // The size of the file when opened.
  std::int64_t size() const { return size_; }

private:
  std::string path_;
  int fd_ = -1;
  std::int64_t size_ = 0;
};

// The whole file as one read-only buffer. FileOpenError naming the path when it cannot be read.
class TextFile {
public:
  explicit TextFile(const std::string& path);
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  std::string_view text() const { return text_; }

private:
  std::string text_;
};

// Writes every line followed by LF, through AtomicFileWriter.
void saveLinesAtomic(const std::string& path, const std::vector<std::string>& lines);
// The same for text (or any bytes) written as it stands.
void saveTextAtomic(const std::string& path, std::string_view text);

// The atomic writer (quillmark::AtomicFile: complete or the old file untouched, links written
// through) for text made in pieces (a large export need not be held whole): pieces go through a
// buffer to the temporary file; commit() flushes it to disk and renames it over the target.
// Without a commit (an exception on the way) the temporary file is removed and the target is
// untouched. FileCreateError naming path on any failure.
class AtomicFileWriter {
public:
  explicit AtomicFileWriter(std::string path);
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void write(std::string_view text);
  void commit();

private:
  static constexpr std::size_t kBufferSize = std::size_t{1} << 20;
  void writeOut(std::string_view text);
  [[noreturn]] void fail();

  quillmark::AtomicFile file_;
  std::string buffer_;
};

// Walks a buffer line by line; lines end at LF, CR or CR LF. A UTF-8 byte-order mark at the
// start is skipped.
class LineReader {
public:
  explicit LineReader(std::string_view text);
  // False at the end of the buffer. lineNumber() counts from 1.
  bool next(std::string_view& line);
  long long lineNumber() const { return lineNumber_; }

private:
  std::string_view text_;
  std::size_t pos_ = 0;
  long long lineNumber_ = 0;
};

// Splits one line into fields without copying: runs of characters 0..32 separate; a field that
// begins with a double quote runs to the next double quote that is not doubled, and loses its
// quotes (doubled quotes inside become one). With a delimiter (',' or ':') that character also
// ends a field, and two in a row, or one at the end, give an empty field.
// Splitting stops after maxFields fields: a reader asks only for the fields it can use, so a
// hostile line of millions of fields costs no more than a short one.
class FieldSplitter {
public:
  void split(std::string_view line, char delimiter = 0, std::size_t maxFields = SIZE_MAX);
  std::size_t count() const { return fields_.size(); }
  // The field at 0-based index; IndexError "List index (index) out of bounds" past the end.
  std::string_view operator[](std::size_t index) const;

private:
  std::vector<std::string_view> fields_;
  std::deque<std::string> unquoted_;  // stable storage for quoted fields with doubled quotes
};

// The first field of text split at delimiter by the rules above; empty when there is none.
std::string_view firstPart(std::string_view text, char delimiter, FieldSplitter& scratch);

// text with its ASCII letters in lower case: names matched in any case, whatever the locale.
std::string lowerText(std::string_view text);

}  // namespace results

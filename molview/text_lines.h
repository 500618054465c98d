// The lines of one text file held once in memory: one buffer, the start offset of every 64th
// line, and the lines that hold the SD record separator "$$$$", all found in one pass while the
// file is read. A line ends at LF, CR or CR LF; the terminator is not part of the line. A final
// line without a terminator counts; an empty file has no lines.
//
// Line access remembers the last line it returned, so walking forward line by line costs only the
// length of each line; a jump costs at most 63 skipped lines. Not for concurrent use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "read_errors.h"

namespace molview {

class TextLines {
public:
  TextLines();
  ~TextLines();
  TextLines(const TextLines&) = delete;
  TextLines& operator=(const TextLines&) = delete;

  // Replaces the contents with the file's lines (the bytes present when the read began); throws
  // FileReadError when it cannot be read, and then keeps the previous contents.
  void loadFromFile(const std::string& path);
  // Replaces the contents with the lines of `text`.
  void setText(std::string_view text);

  std::int32_t count() const { return count_; }
  // Line i (0-based, 0 <= i < count()) without its terminator.
  std::string_view operator[](std::int32_t i) const;
  // The whole buffer, terminators included.
  std::string_view text() const { return {buf_.data, size_}; }
  // Ascending indexes of the lines that contain "$$$$" anywhere.
  const std::vector<std::int32_t>& separatorLines() const { return separators_; }

private:
  struct Buffer {
    char* data = nullptr;
    std::size_t capacity = 0;
    Buffer() = default;
    explicit Buffer(std::size_t size);
    Buffer(Buffer&& other) noexcept;
    Buffer& operator=(Buffer&& other) noexcept;
    ~Buffer();
  };
  class Indexer;

  void adopt(Buffer&& buf, std::size_t size, Indexer& ix);
  std::size_t findEol(std::size_t from) const;
  std::size_t afterEol(std::size_t eol) const;

  Buffer buf_;  // size_ bytes of text, then zeroed slack
  std::size_t size_ = 0;
  std::int32_t count_ = 0;
  std::vector<std::size_t> checkpoints_;  // start of lines 0, 64, 128, ...
  std::vector<std::int32_t> separators_;
  // Last line returned: its number, start and the start of the line after it.
  mutable std::int32_t cacheLine_ = -2;
  mutable std::size_t cacheStart_ = 0, cacheNext_ = 0;
};

}  // namespace molview

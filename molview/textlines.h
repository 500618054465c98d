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
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace molview {

// A file that exists but cannot be read.
class EFileReadError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TTextLines {
public:
  TTextLines();
  ~TTextLines();
  TTextLines(const TTextLines&) = delete;
  TTextLines& operator=(const TTextLines&) = delete;

  // Replaces the contents with the file's lines (the bytes present when the read began); throws
  // EFileReadError when it cannot be read, and then keeps the previous contents.
  void LoadFromFile(const std::string& Path);
  // Replaces the contents with the lines of Text.
  void SetText(std::string_view Text);

  std::int32_t Count() const { return FCount; }
  // Line I (0-based, 0 <= I < Count()) without its terminator.
  std::string_view operator[](std::int32_t I) const;
  // The whole buffer, terminators included.
  std::string_view Text() const { return {FBuf.Data, FSize}; }
  // Ascending indexes of the lines that contain "$$$$" anywhere.
  const std::vector<std::int32_t>& SeparatorLines() const { return FSeparators; }

private:
  struct TBuffer {
    char* Data = nullptr;
    std::size_t Cap = 0;
    TBuffer() = default;
    explicit TBuffer(std::size_t Size);
    TBuffer(TBuffer&& O) noexcept;
    TBuffer& operator=(TBuffer&& O) noexcept;
    ~TBuffer();
  };
  class TIndexer;

  void Adopt(TBuffer&& Buf, std::size_t Size, TIndexer& Ix);
  std::size_t FindEol(std::size_t From) const;
  std::size_t AfterEol(std::size_t Eol) const;

  TBuffer FBuf; // FSize bytes of text, then zeroed slack
  std::size_t FSize = 0;
  std::int32_t FCount = 0;
  std::vector<std::size_t> FCheckpoints; // start of lines 0, 64, 128, ...
  std::vector<std::int32_t> FSeparators;
  // Last line returned: its number, start and the start of the line after it.
  mutable std::int32_t FCacheLine = -2;
  mutable std::size_t FCacheStart = 0, FCacheNext = 0;
};

} // namespace molview

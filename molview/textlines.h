// The lines of one text file held once in memory: one buffer plus the start offset of each line.
// A line ends at LF, CR or CR LF; the terminator is not part of the line. A final line without a
// terminator counts; an empty file has no lines.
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
  // Replaces the contents with the file's lines; throws EFileReadError when it cannot be read.
  void LoadFromFile(const std::string& Path);
  // Replaces the contents with the lines of Text.
  void SetText(std::string_view Text);
  void Clear();

  std::int32_t Count() const { return static_cast<std::int32_t>(FStarts.empty() ? 0 : FStarts.size() - 1); }
  // Line I (0-based, 0 <= I < Count()) without its terminator.
  std::string_view operator[](std::int32_t I) const;
  // The whole buffer, terminators included.
  std::string_view Text() const { return {FBuf.get(), FSize}; }
  // First line index >= From whose text contains Needle, or Count() when none does.
  std::int32_t FindLineContaining(std::string_view Needle, std::int32_t From) const;

private:
  void IndexLines();

  std::unique_ptr<char[]> FBuf;
  std::size_t FSize = 0;
  // Start offset of each line, plus one closing entry at FSize, so line I spans
  // [FStarts[I], FStarts[I + 1]) with its terminator.
  std::vector<std::size_t> FStarts;
};

} // namespace molview

/*
 * Reads and writes the library's text files and walks them without copying. FileBlocks opens a
 * regular file without blocking and hands out chunks by read(); TextFile uses it to load a whole
 * file into one string reserved at the opened size. AtomicFileWriter gathers pieces in a 1 MiB
 * buffer before handing them to the atomic file, and saveTextAtomic and saveLinesAtomic wrap it in
 * one call. LineReader and FieldSplitter then cut loaded text into lines and fields as views, the
 * splitter keeping copies only of quoted fields with doubled quotes.
 */
#include "text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "errors.h"
#include "large_pages.h"

namespace results {

namespace {
std::string errnoText(int err) { return std::strerror(err); }

// Owns the descriptor while the constructor checks the file, so each throw after a successful open
// still closes it.
class FileDescriptor {
public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

private:
  int fd_;
};

bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }
}  // namespace

FileBlocks::FileBlocks(const std::string& path) : path_(path) {
  // Non-blocking, so that a pipe without a writer is refused rather than waited for.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) throw FileOpenError(path, errnoText(errno));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) throw FileOpenError(path, errnoText(errno));
  if (S_ISDIR(st.st_mode)) throw FileOpenError(path, errnoText(EISDIR));
  // A device or a pipe may never end (/dev/zero): only files are tables.
  if (!S_ISREG(st.st_mode)) throw FileOpenError(path, "not a regular file");
  size_ = static_cast<std::int64_t>(st.st_size);
  // Released only once every check has passed; from here the FileBlocks destructor closes it.
  fd_ = fd.release();
}

FileBlocks::~FileBlocks() {
  if (fd_ >= 0) ::close(fd_);
}

// Grows the buffer first and reads straight into it, retrying on EINTR and looping on short reads;
// on an error the buffer returns to its old length. True if anything was added, so a caller stops
// at the first call that adds nothing.
bool FileBlocks::appendTo(std::string& buffer, std::size_t bytes) {
  const std::size_t start = buffer.size();
  buffer.resize(start + bytes);
  std::size_t filled = 0;
  while (filled < bytes) {
    const ssize_t n = ::read(fd_, buffer.data() + start + filled, bytes - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      buffer.resize(start);
      throw FileOpenError(path_, errnoText(err));
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  buffer.resize(start + filled);
  return filled > 0;
}

TextFile::TextFile(const std::string& path) {
  FileBlocks file(path);
  // The extra byte keeps the end-of-file probe within the reserved room. For a 100-byte file, 101
  // are reserved; the first call reads 100 and the second asks for 1, gets 0 and stops, so the
  // string never reallocates. An empty file stops at the first call.
  reserveLarge(text_, static_cast<std::size_t>(file.size()) + 1);
  // Within the room reserved, so the text is never moved; more only if the file has grown.
  while (file.appendTo(
      text_, text_.capacity() > text_.size() ? text_.capacity() - text_.size() : std::size_t{1} << 16)) {
  }
}

void saveLinesAtomic(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  std::size_t size = 0;
  // One LF per line counted, so the text is built in exactly the reserved room.
  for (const std::string& l : lines) size += l.size() + 1;
  text.reserve(size);
  for (const std::string& l : lines) {
    text += l;
    text += '\n';
  }
  saveTextAtomic(path, text);
}

void saveTextAtomic(const std::string& path, std::string_view text) {
  AtomicFileWriter file(path);
  file.write(text);
  file.commit();
}

AtomicFileWriter::AtomicFileWriter(std::string path) : file_(std::move(path)) {
  if (!file_.ok()) fail();
}

void AtomicFileWriter::fail() { throw FileCreateError(file_.path(), file_.reason()); }

void AtomicFileWriter::writeOut(std::string_view text) {
  if (!file_.write(text)) fail();
}

void AtomicFileWriter::write(std::string_view text) {
  if (!file_.ok()) fail();
  // Order is kept: the buffer is flushed before a piece that does not fit. With 900 KiB buffered
  // and a 200 KiB piece, the 900 KiB go out and the 200 KiB are buffered; a piece of 1 MiB or more
  // goes out directly.
  if (buffer_.size() + text.size() <= kBufferSize) {
    buffer_.append(text);
    return;
  }
  writeOut(buffer_);
  buffer_.clear();
  if (text.size() >= kBufferSize)
    writeOut(text);
  else
    buffer_.append(text);
}

void AtomicFileWriter::commit() {
  writeOut(buffer_);
  buffer_.clear();
  if (!file_.commit()) fail();
}

LineReader::LineReader(std::string_view text) : text_(text) {
  // The byte-order mark is skipped only at the very start; it does not count as a line.
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
}

bool LineReader::next(std::string_view& line) {
  if (pos_ >= text_.size()) return false;
  const char* begin = text_.data() + pos_;
  const char* end = text_.data() + text_.size();
  const char* p = begin;
  while (p < end && *p != '\n' && *p != '\r') ++p;
  line = std::string_view(begin, static_cast<std::size_t>(p - begin));
  if (p < end) {
    if (*p == '\r' && p + 1 < end && p[1] == '\n') ++p;
    ++p;
  }
  pos_ = static_cast<std::size_t>(p - text_.data());
  ++lineNumber_;
  return true;
}

void FieldSplitter::split(std::string_view line, char delimiter, std::size_t maxFields) {
  fields_.clear();
  // Clearing drops the copies of the previous split, so its views into them die here; other views
  // live as long as the line.
  unquoted_.clear();
  const std::size_t n = line.size();
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < n && isBlank(line[i])) ++i;
  };
  skipBlanks();
  if (i == n) return;
  if (maxFields == 0) return;
  for (;;) {
    // One field starting at i.
    if (line[i] == '"') {
      ++i;
      const std::size_t start = i;
      bool doubled = false;
      while (i < n) {
        if (line[i] == '"') {
          if (i + 1 < n && line[i + 1] == '"') {
            doubled = true;
            i += 2;
            continue;
          }
          break;
        }
        ++i;
      }
      const std::string_view raw = line.substr(start, i - start);
      // An unclosed quote runs the field to the end of the line.
      if (i < n) ++i;  // the closing quote
      if (doubled) {
        // A deque keeps earlier copies in place as more are added, so views already in fields_
        // stay valid. "a""b" becomes a"b.
        std::string& s = unquoted_.emplace_back();
        for (std::size_t k = 0; k < raw.size(); ++k) {
          s += raw[k];
          if (raw[k] == '"') ++k;
        }
        fields_.push_back(s);
      } else {
        fields_.push_back(raw);
      }
    } else {
      const std::size_t start = i;
      while (i < n && !isBlank(line[i]) && (delimiter == 0 || line[i] != delimiter)) ++i;
      fields_.push_back(line.substr(start, i - start));
    }
    skipBlanks();
    // Stopping here leaves the rest of the line unscanned.
    if (i == n || fields_.size() == maxFields) return;
    // Blanks around a delimiter are skipped; two in a row give an empty field on the next pass, so
    // "a,,b" gives "a", "", "b", and "a," gives "a" and "".
    if (delimiter != 0 && line[i] == delimiter) {
      ++i;
      skipBlanks();
      if (i == n) {
        fields_.emplace_back();
        return;
      }
    }
  }
}

std::string_view FieldSplitter::operator[](std::size_t index) const {
  if (index >= fields_.size()) throw IndexError(static_cast<long long>(index));
  return fields_[index];
}

std::string_view firstPart(std::string_view text, char delimiter, FieldSplitter& scratch) {
  scratch.split(text, delimiter, 1);
  return scratch.count() == 0 ? std::string_view() : scratch[0];
}

std::string lowerText(std::string_view text) {
  std::string out(text);
  // Only A..Z change; bytes from 128 up are left alone.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace results

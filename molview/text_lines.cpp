#include "text_lines.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace molview {

namespace {

// Zeroed bytes after the text: the 64-byte block scan and the separator test may look past the
// last byte without a bounds check, and zeros match nothing they look for.
constexpr std::size_t kSlack = 128;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kReadChunk = std::size_t{1} << 20;

struct Masks {
  std::uint64_t lf, cr, dollar;
};

// One bit per byte of the 64 bytes at P.
inline Masks classify(const char* p) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), dl = _mm_set1_epi8('$');
  const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
  const __m128i x2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
  const __m128i x3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48));
  auto bits = [&](auto cmp) {
    auto m = [&](__m128i x) { return std::uint64_t(std::uint32_t(_mm_movemask_epi8(cmp(x)))); };
    return m(x0) | m(x1) << 16 | m(x2) << 32 | m(x3) << 48;
  };
  const std::uint64_t lfBits = bits([&](__m128i x) { return _mm_cmpeq_epi8(x, lf); });
  // CR and "$" are rare in an SD file: one test for both, the two masks only when it hits.
  const std::uint64_t rare =
      bits([&](__m128i x) { return _mm_or_si128(_mm_cmpeq_epi8(x, cr), _mm_cmpeq_epi8(x, dl)); });
  if (rare == 0) return {lfBits, 0, 0};
  return {lfBits, bits([&](__m128i x) { return _mm_cmpeq_epi8(x, cr); }),
          bits([&](__m128i x) { return _mm_cmpeq_epi8(x, dl); })};
#else
  Masks m{0, 0, 0};
  for (int i = 0; i < 64; ++i) {
    m.lf |= std::uint64_t(p[i] == '\n') << i;
    m.cr |= std::uint64_t(p[i] == '\r') << i;
    m.dollar |= std::uint64_t(p[i] == '$') << i;
  }
  return m;
#endif
}

// Without a POPCNT target std::popcount becomes a library call per block; this stays inline.
inline int popCount(std::uint64_t x) {
#if defined(__POPCNT__)
  return std::popcount(x);
#else
  x -= (x >> 1) & 0x5555555555555555u;
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>((x * 0x0101010101010101u) >> 56);
#endif
}

[[noreturn]] void throwReadError(const std::string& path, int err) {
  throw FileReadError("Unable to read file \"" + path + "\": " + std::strerror(err));
}

}  // namespace

TextLines::Buffer::Buffer(std::size_t size) {
  capacity = size + kSlack;
  if (capacity >= 2 * kHugePage) {
    // Large files go into huge pages: far fewer page faults while the file is read in.
    capacity = (capacity + kHugePage - 1) / kHugePage * kHugePage;
    data = static_cast<char*>(std::aligned_alloc(kHugePage, capacity));
    if (data) ::madvise(data, capacity, MADV_HUGEPAGE);
  } else {
    data = static_cast<char*>(std::malloc(capacity));
  }
  if (!data) throw std::bad_alloc();
}

TextLines::Buffer::Buffer(Buffer&& other) noexcept : data(other.data), capacity(other.capacity) {
  other.data = nullptr;
  other.capacity = 0;
}

TextLines::Buffer& TextLines::Buffer::operator=(Buffer&& other) noexcept {
  std::swap(data, other.data);
  std::swap(capacity, other.capacity);
  return *this;
}

TextLines::Buffer::~Buffer() { std::free(data); }

// Finds line ends, every 64th line start and the separator lines, 64 bytes at a time, as the
// text arrives.
class TextLines::Indexer {
public:
  explicit Indexer(const char* b) : text_(b) { checkpoints.push_back(0); }

  // Classifies the blocks that lie wholly before `avail` with four bytes to spare (the look-ahead
  // of CR LF and of the separator); with isFinal, everything up to `avail`, whose slack is zeroed.
  void process(std::size_t avail, bool isFinal) {
    while (isFinal ? done_ < avail : done_ + 64 + 4 <= avail) {
      const char* p = text_ + done_;
      const Masks m = classify(p);
      // A CR followed by LF ends its line at the LF.
      const std::uint64_t nextIsLf = (m.lf >> 1) | (std::uint64_t(p[64] == '\n') << 63);
      const std::uint64_t ends = m.lf | (m.cr & ~nextIsLf);
      for (std::uint64_t d = m.dollar; d != 0; d &= d - 1) {
        const int bit = std::countr_zero(d);
        if (done_ + static_cast<std::size_t>(bit) + 4 <= avail && std::memcmp(p + bit, "$$$$", 4) == 0) {
          const auto line = static_cast<std::int32_t>(
              ends_ + static_cast<std::uint64_t>(popCount(ends & ((std::uint64_t{1} << bit) - 1))));
          if (separators.empty() || separators.back() != line) separators.push_back(line);
        }
      }
      const int n = popCount(ends);
      if ((ends_ & 63) + static_cast<std::uint64_t>(n) >= 64) {
        for (std::uint64_t e = ends; e != 0; e &= e - 1)
          if ((++ends_ & 63) == 0)
            checkpoints.push_back(done_ + static_cast<std::size_t>(std::countr_zero(e)) + 1);
      } else {
        ends_ += static_cast<std::uint64_t>(n);
      }
      done_ += 64;
    }
  }

  // Number of lines of a text of `size` bytes, all processed.
  std::int32_t lineCount(std::size_t size) const {
    const bool openLast = size > 0 && text_[size - 1] != '\n' && text_[size - 1] != '\r';
    return static_cast<std::int32_t>(ends_ + (openLast ? 1 : 0));
  }

  std::vector<std::size_t> checkpoints;
  std::vector<std::int32_t> separators;

private:
  const char* text_;
  std::size_t done_ = 0;
  std::uint64_t ends_ = 0;
};

TextLines::TextLines() = default;
TextLines::~TextLines() = default;

void TextLines::loadFromFile(const std::string& path) {
  // Non-blocking, so that a pipe without a writer is refused rather than waited for.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throwReadError(path, errno);
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) throwReadError(path, errno);
  if (S_ISDIR(st.st_mode)) throwReadError(path, EISDIR);
  if (!S_ISREG(st.st_mode)) throw FileReadError("Unable to read file \"" + path + "\": not a regular file");
  const auto size = static_cast<std::size_t>(st.st_size);

  // Read in chunks and index each chunk while it is still in the cache.
  Buffer buf(size);
  Indexer ix(buf.data);
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, buf.data + got, std::min(kReadChunk, size - got));
    if (n < 0) {
      if (errno == EINTR) continue;
      throwReadError(path, errno);
    }
    if (n == 0) break;  // the file shrank while being read
    got += static_cast<std::size_t>(n);
    ix.process(got, false);
  }
  std::memset(buf.data + got, 0, kSlack);
  ix.process(got, true);

  adopt(std::move(buf), got, ix);
}

void TextLines::setText(std::string_view text) {
  Buffer buf(text.size());
  if (!text.empty()) std::memcpy(buf.data, text.data(), text.size());
  std::memset(buf.data + text.size(), 0, kSlack);
  Indexer ix(buf.data);
  ix.process(text.size(), true);
  adopt(std::move(buf), text.size(), ix);
}

void TextLines::adopt(Buffer&& buf, std::size_t size, Indexer& ix) {
  buf_ = std::move(buf);
  size_ = size;
  count_ = ix.lineCount(size);
  checkpoints_ = std::move(ix.checkpoints);
  separators_ = std::move(ix.separators);
  cacheLine_ = -2;
}

std::size_t TextLines::findEol(std::size_t from) const {
  const char* b = buf_.data;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  for (std::size_t p = from; p < size_; p += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + p));
    const int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, lf), _mm_cmpeq_epi8(x, cr)));
    if (m != 0)
      return std::min(size_, p + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(m))));
  }
  return size_;
#else
  std::size_t p = from;
  while (p < size_ && b[p] != '\n' && b[p] != '\r') ++p;
  return p;
#endif
}

std::size_t TextLines::afterEol(std::size_t eol) const {
  if (eol >= size_) return size_;
  return (buf_.data[eol] == '\r' && eol + 1 < size_ && buf_.data[eol + 1] == '\n') ? eol + 2 : eol + 1;
}

std::string_view TextLines::operator[](std::int32_t i) const {
  std::size_t start;
  if (i == cacheLine_) {
    start = cacheStart_;
  } else if (i == cacheLine_ + 1) {
    start = cacheNext_;
  } else {
    start = checkpoints_[static_cast<std::size_t>(i) >> 6];
    for (std::int32_t k = i & ~63; k < i; ++k) start = afterEol(findEol(start));
  }
  const std::size_t end = findEol(start);
  cacheLine_ = i;
  cacheStart_ = start;
  cacheNext_ = afterEol(end);
  return {buf_.data + start, end - start};
}

}  // namespace molview

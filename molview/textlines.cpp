#include "textlines.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace molview {

namespace {

// Zeroed bytes after the text: the 64-byte block scan and the separator test may look past the
// last byte without a bounds check, and zeros match nothing they look for.
constexpr std::size_t Slack = 128;
constexpr std::size_t HugePage = std::size_t{2} << 20;
constexpr std::size_t ReadChunk = std::size_t{1} << 20;

struct TMasks {
  std::uint64_t Lf, Cr, Dollar;
};

// One bit per byte of the 64 bytes at P.
inline TMasks Classify(const char* P) {
#if defined(__SSE2__)
  const __m128i Lf = _mm_set1_epi8('\n'), Cr = _mm_set1_epi8('\r'), Dl = _mm_set1_epi8('$');
  const __m128i X0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P));
  const __m128i X1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + 16));
  const __m128i X2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + 32));
  const __m128i X3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + 48));
  auto Bits = [&](auto Cmp) {
    auto M = [&](__m128i X) { return std::uint64_t(std::uint32_t(_mm_movemask_epi8(Cmp(X)))); };
    return M(X0) | M(X1) << 16 | M(X2) << 32 | M(X3) << 48;
  };
  const std::uint64_t LfBits = Bits([&](__m128i X) { return _mm_cmpeq_epi8(X, Lf); });
  // CR and "$" are rare in an SD file: one test for both, the two masks only when it hits.
  const std::uint64_t Rare = Bits([&](__m128i X) { return _mm_or_si128(_mm_cmpeq_epi8(X, Cr), _mm_cmpeq_epi8(X, Dl)); });
  if (Rare == 0) return {LfBits, 0, 0};
  return {LfBits, Bits([&](__m128i X) { return _mm_cmpeq_epi8(X, Cr); }),
          Bits([&](__m128i X) { return _mm_cmpeq_epi8(X, Dl); })};
#else
  TMasks M{0, 0, 0};
  for (int I = 0; I < 64; ++I) {
    M.Lf |= std::uint64_t(P[I] == '\n') << I;
    M.Cr |= std::uint64_t(P[I] == '\r') << I;
    M.Dollar |= std::uint64_t(P[I] == '$') << I;
  }
  return M;
#endif
}

// Without a POPCNT target std::popcount becomes a library call per block; this stays inline.
inline int PopCount(std::uint64_t X) {
#if defined(__POPCNT__)
  return std::popcount(X);
#else
  X -= (X >> 1) & 0x5555555555555555u;
  X = (X & 0x3333333333333333u) + ((X >> 2) & 0x3333333333333333u);
  X = (X + (X >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>((X * 0x0101010101010101u) >> 56);
#endif
}

[[noreturn]] void ThrowRead(const std::string& Path, int Err) {
  throw EFileReadError("Unable to read file \"" + Path + "\": " + std::strerror(Err));
}

} // namespace

TTextLines::TBuffer::TBuffer(std::size_t Size) {
  Cap = Size + Slack;
  if (Cap >= 2 * HugePage) {
    // Large files go into huge pages: far fewer page faults while the file is read in.
    Cap = (Cap + HugePage - 1) / HugePage * HugePage;
    Data = static_cast<char*>(std::aligned_alloc(HugePage, Cap));
    if (Data) ::madvise(Data, Cap, MADV_HUGEPAGE);
  } else {
    Data = static_cast<char*>(std::malloc(Cap));
  }
  if (!Data) throw std::bad_alloc();
}

TTextLines::TBuffer::TBuffer(TBuffer&& O) noexcept : Data(O.Data), Cap(O.Cap) {
  O.Data = nullptr;
  O.Cap = 0;
}

TTextLines::TBuffer& TTextLines::TBuffer::operator=(TBuffer&& O) noexcept {
  std::swap(Data, O.Data);
  std::swap(Cap, O.Cap);
  return *this;
}

TTextLines::TBuffer::~TBuffer() { std::free(Data); }

// Finds line ends, every 64th line start and the separator lines, 64 bytes at a time, as the
// text arrives.
class TTextLines::TIndexer {
public:
  explicit TIndexer(const char* B) : FB(B) { Checkpoints.push_back(0); }

  // Classifies the blocks that lie wholly before Avail with four bytes to spare (the look-ahead
  // of CR LF and of the separator); with Final, everything up to Avail, whose slack is zeroed.
  void Process(std::size_t Avail, bool Final) {
    while (Final ? FDone < Avail : FDone + 64 + 4 <= Avail) {
      const char* P = FB + FDone;
      const TMasks M = Classify(P);
      // A CR followed by LF ends its line at the LF.
      const std::uint64_t NextIsLf = (M.Lf >> 1) | (std::uint64_t(P[64] == '\n') << 63);
      const std::uint64_t Ends = M.Lf | (M.Cr & ~NextIsLf);
      for (std::uint64_t D = M.Dollar; D != 0; D &= D - 1) {
        const int Bit = std::countr_zero(D);
        if (FDone + static_cast<std::size_t>(Bit) + 4 <= Avail && std::memcmp(P + Bit, "$$$$", 4) == 0) {
          const auto Line = static_cast<std::int32_t>(
              FEnds + static_cast<std::uint64_t>(PopCount(Ends & ((std::uint64_t{1} << Bit) - 1))));
          if (Separators.empty() || Separators.back() != Line) Separators.push_back(Line);
        }
      }
      const int N = PopCount(Ends);
      if ((FEnds & 63) + static_cast<std::uint64_t>(N) >= 64) {
        for (std::uint64_t E = Ends; E != 0; E &= E - 1)
          if ((++FEnds & 63) == 0) Checkpoints.push_back(FDone + static_cast<std::size_t>(std::countr_zero(E)) + 1);
      } else {
        FEnds += static_cast<std::uint64_t>(N);
      }
      FDone += 64;
    }
  }

  // Number of lines of a text of Size bytes, all processed.
  std::int32_t Lines(std::size_t Size) const {
    const bool OpenLast = Size > 0 && FB[Size - 1] != '\n' && FB[Size - 1] != '\r';
    return static_cast<std::int32_t>(FEnds + (OpenLast ? 1 : 0));
  }

  std::vector<std::size_t> Checkpoints;
  std::vector<std::int32_t> Separators;

private:
  const char* FB;
  std::size_t FDone = 0;
  std::uint64_t FEnds = 0;
};

TTextLines::TTextLines() = default;
TTextLines::~TTextLines() = default;

void TTextLines::LoadFromFile(const std::string& Path) {
  const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (Fd < 0) ThrowRead(Path, errno);
  struct TCloser {
    int Fd;
    ~TCloser() { ::close(Fd); }
  } Closer{Fd};
  struct stat St {};
  if (::fstat(Fd, &St) != 0) ThrowRead(Path, errno);
  if (!S_ISREG(St.st_mode)) ThrowRead(Path, EISDIR);
  const auto Size = static_cast<std::size_t>(St.st_size);

  // Read in chunks and index each chunk while it is still in the cache.
  TBuffer Buf(Size);
  TIndexer Ix(Buf.Data);
  std::size_t Got = 0;
  while (Got < Size) {
    const ssize_t N = ::read(Fd, Buf.Data + Got, std::min(ReadChunk, Size - Got));
    if (N < 0) {
      if (errno == EINTR) continue;
      ThrowRead(Path, errno);
    }
    if (N == 0) break; // the file shrank while being read
    Got += static_cast<std::size_t>(N);
    Ix.Process(Got, false);
  }
  std::memset(Buf.Data + Got, 0, Slack);
  Ix.Process(Got, true);

  Adopt(std::move(Buf), Got, Ix);
}

void TTextLines::SetText(std::string_view Text) {
  TBuffer Buf(Text.size());
  if (!Text.empty()) std::memcpy(Buf.Data, Text.data(), Text.size());
  std::memset(Buf.Data + Text.size(), 0, Slack);
  TIndexer Ix(Buf.Data);
  Ix.Process(Text.size(), true);
  Adopt(std::move(Buf), Text.size(), Ix);
}

void TTextLines::Adopt(TBuffer&& Buf, std::size_t Size, TIndexer& Ix) {
  FBuf = std::move(Buf);
  FSize = Size;
  FCount = Ix.Lines(Size);
  FCheckpoints = std::move(Ix.Checkpoints);
  FSeparators = std::move(Ix.Separators);
  FCacheLine = -2;
}

std::size_t TTextLines::FindEol(std::size_t From) const {
  const char* B = FBuf.Data;
#if defined(__SSE2__)
  const __m128i Lf = _mm_set1_epi8('\n'), Cr = _mm_set1_epi8('\r');
  for (std::size_t P = From; P < FSize; P += 16) {
    const __m128i X = _mm_loadu_si128(reinterpret_cast<const __m128i*>(B + P));
    const int M = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(X, Lf), _mm_cmpeq_epi8(X, Cr)));
    if (M != 0) return std::min(FSize, P + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(M))));
  }
  return FSize;
#else
  std::size_t P = From;
  while (P < FSize && B[P] != '\n' && B[P] != '\r') ++P;
  return P;
#endif
}

std::size_t TTextLines::AfterEol(std::size_t Eol) const {
  if (Eol >= FSize) return FSize;
  return (FBuf.Data[Eol] == '\r' && Eol + 1 < FSize && FBuf.Data[Eol + 1] == '\n') ? Eol + 2 : Eol + 1;
}

std::string_view TTextLines::operator[](std::int32_t I) const {
  std::size_t Start;
  if (I == FCacheLine) {
    Start = FCacheStart;
  } else if (I == FCacheLine + 1) {
    Start = FCacheNext;
  } else {
    Start = FCheckpoints[static_cast<std::size_t>(I) >> 6];
    for (std::int32_t K = I & ~63; K < I; ++K) Start = AfterEol(FindEol(Start));
  }
  const std::size_t End = FindEol(Start);
  FCacheLine = I;
  FCacheStart = Start;
  FCacheNext = AfterEol(End);
  return {FBuf.Data + Start, End - Start};
}

} // namespace molview

#include "textlines.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace molview {

namespace {

[[noreturn]] void ThrowRead(const std::string& Path) {
  throw EFileReadError("Unable to read file \"" + Path + "\": " + std::strerror(errno));
}

} // namespace

void TTextLines::LoadFromFile(const std::string& Path) {
  // One read into a buffer of the file's size: no growth, no second copy, no zero-filling.
  const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (Fd < 0) ThrowRead(Path);
  struct Closer {
    int Fd;
    ~Closer() { ::close(Fd); }
  } Close{Fd};
  struct stat St {};
  if (::fstat(Fd, &St) != 0) ThrowRead(Path);
  if (!S_ISREG(St.st_mode)) {
    errno = EISDIR;
    ThrowRead(Path);
  }
  auto Cap = static_cast<std::size_t>(St.st_size);
  std::unique_ptr<char[]> Buf(new char[Cap + 1]);
  std::size_t Got = 0;
  for (;;) {
    if (Got == Cap) {
      // The file grew since fstat: keep reading into a larger buffer.
      char Probe;
      const ssize_t N = ::read(Fd, &Probe, 1);
      if (N < 0) {
        if (errno == EINTR) continue;
        ThrowRead(Path);
      }
      if (N == 0) break;
      const std::size_t NewCap = Cap * 2 + 4096;
      std::unique_ptr<char[]> Bigger(new char[NewCap + 1]);
      std::memcpy(Bigger.get(), Buf.get(), Got);
      Bigger[Got++] = Probe;
      Buf = std::move(Bigger);
      Cap = NewCap;
      continue;
    }
    const ssize_t N = ::read(Fd, Buf.get() + Got, Cap - Got);
    if (N < 0) {
      if (errno == EINTR) continue;
      ThrowRead(Path);
    }
    if (N == 0) break;
    Got += static_cast<std::size_t>(N);
  }
  FBuf = std::move(Buf);
  FSize = Got;
  IndexLines();
}

void TTextLines::SetText(std::string_view Text) {
  std::unique_ptr<char[]> Buf(new char[Text.size() + 1]);
  if (!Text.empty()) std::memcpy(Buf.get(), Text.data(), Text.size());
  FBuf = std::move(Buf);
  FSize = Text.size();
  IndexLines();
}

void TTextLines::Clear() {
  FBuf.reset();
  FSize = 0;
  FStarts.clear();
}

void TTextLines::IndexLines() {
  FStarts.clear();
  const char* B = FBuf.get();
  const std::size_t N = FSize;
  if (N == 0) {
    FStarts.shrink_to_fit();
    return;
  }
  // memchr finds LF fast; CR is looked for only inside the current line, and the next LF is
  // remembered so that a file with CR line ends alone stays linear.
  const char* NextLf = nullptr;
  std::size_t Pos = 0;
  while (Pos < N) {
    FStarts.push_back(Pos);
    if (NextLf == nullptr || NextLf < B + Pos) {
      NextLf = static_cast<const char*>(std::memchr(B + Pos, '\n', N - Pos));
      if (NextLf == nullptr) NextLf = B + N;
    }
    const std::size_t Lf = static_cast<std::size_t>(NextLf - B);
    const void* Cr = std::memchr(B + Pos, '\r', Lf - Pos);
    if (Cr != nullptr) {
      const std::size_t C = static_cast<std::size_t>(static_cast<const char*>(Cr) - B);
      Pos = (C + 1 < N && B[C + 1] == '\n') ? C + 2 : C + 1;
    } else {
      Pos = Lf < N ? Lf + 1 : N;
    }
  }
  FStarts.push_back(N);
  FStarts.shrink_to_fit();
}

std::string_view TTextLines::operator[](std::int32_t I) const {
  const std::size_t Begin = FStarts[static_cast<std::size_t>(I)];
  std::size_t End = FStarts[static_cast<std::size_t>(I) + 1];
  // Drop the terminator: LF, CR, or CR LF.
  if (End > Begin && FBuf[End - 1] == '\n') --End;
  if (End > Begin && FBuf[End - 1] == '\r') --End;
  return {FBuf.get() + Begin, End - Begin};
}

std::int32_t TTextLines::FindLineContaining(std::string_view Needle, std::int32_t From) const {
  const std::int32_t Cnt = Count();
  if (From >= Cnt) return Cnt;
  // Search the buffer as a whole: a match cannot straddle a line end, since terminators are not
  // part of the needle.
  const char* B = FBuf.get();
  const std::size_t Start = FStarts[static_cast<std::size_t>(From)];
  const void* Hit = ::memmem(B + Start, FSize - Start, Needle.data(), Needle.size());
  if (Hit == nullptr) return Cnt;
  const std::size_t Off = static_cast<std::size_t>(static_cast<const char*>(Hit) - B);
  const auto It = std::upper_bound(FStarts.begin() + From, FStarts.end() - 1, Off);
  return static_cast<std::int32_t>(It - FStarts.begin() - 1);
}

} // namespace molview

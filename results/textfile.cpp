/*
 * Loads whole files into memory, writes line lists atomically, and splits text into fields without
 * copying. TTextFile reads a file into its own string and exposes it as a view. TLineReader walks
 * such a view line by line, and TFieldSplitter cuts a line into fields that view either the line
 * or the splitter's own storage. Reader lines live only as long as the text they view, and a
 * splitter's fields only until its next Split. SaveLinesAtomic writes to a temporary beside the
 * target and renames it into place only after flushing.
 */
#include "textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "errors.h"

namespace {
std::string ErrnoText(int Err) { return std::strerror(Err); }

// Owns one descriptor and closes it when the scope ends, so every throw below releases it; a
// negative value means nothing is owned.
class TFd {
public:
  explicit TFd(int Fd) : FFd(Fd) {}
  ~TFd() {
    if (FFd >= 0) ::close(FFd);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return FFd; }
  // Returns the descriptor to the caller, who must then close it; the destructor does nothing
  // afterwards.
  int Release() {
    int Fd = FFd;
    FFd = -1;
    return Fd;
  }

private:
  int FFd;
};

// Bytes 0..32 count as blanks; the unsigned cast keeps bytes of 128 and above, which a plain char
// may hold as negative, out of that range.
bool IsBlank(char C) { return static_cast<unsigned char>(C) <= 32; }
}  // namespace

TTextFile::TTextFile(const std::string& Path) {
  TFd Fd(::open(Path.c_str(), O_RDONLY | O_CLOEXEC));
  if (Fd.Get() < 0) throw EFOpenError(Path, ErrnoText(errno));
  struct stat St {};
  if (::fstat(Fd.Get(), &St) != 0) throw EFOpenError(Path, ErrnoText(errno));
  // A directory can be opened read-only, so it is rejected here with the usual EISDIR text.
  if (S_ISDIR(St.st_mode)) throw EFOpenError(Path, ErrnoText(EISDIR));
  // Read, not mapped: a table rewritten or truncated by another program while we parse it
  // must not bring the process down with SIGBUS.
  if (S_ISREG(St.st_mode)) FRead.reserve(static_cast<std::size_t>(St.st_size) + 1);
  char Chunk[1 << 16];
  for (;;) {
    ssize_t N = ::read(Fd.Get(), Chunk, sizeof Chunk);
    if (N < 0) {
      // A read interrupted by a signal is retried rather than reported.
      if (errno == EINTR) continue;
      throw EFOpenError(Path, ErrnoText(errno));
    }
    if (N == 0) break;
    FRead.append(Chunk, static_cast<std::size_t>(N));
  }
  // FText views the buffer of FRead, so it is valid only as long as this object lives.
  FText = FRead;
}


void SaveLinesAtomic(const std::string& Path, const std::vector<std::string>& Lines) {
  static std::atomic<unsigned> Counter{0};
  std::string Tmp;
  int Fd = -1;
  // Each name joins the process ID with a per-process counter. Up to 100 names are tried while a
  // leftover file holds the name, and any other open error stops the loop at once.
  for (int Try = 0; Try < 100 && Fd < 0; ++Try) {
    Tmp = Path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(Counter++);
    // 0666 so that the umask decides the mode, as for any new file.
    Fd = ::open(Tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (Fd < 0 && errno != EEXIST) break;
  }
  if (Fd < 0) throw EFCreateError(Path, ErrnoText(errno));
  TFd Guard(Fd);

  std::string Text;
  std::size_t Size = 0;
  for (const std::string& L : Lines) Size += L.size() + 1;
  Text.reserve(Size);
  for (const std::string& L : Lines) {
    Text += L;
    Text += '\n';
  }
  // Closes and removes the partial temporary before throwing, so a failed save leaves the target
  // untouched and no temporary behind.
  auto Fail = [&](int Err) {
    ::close(Guard.Release());
    ::unlink(Tmp.c_str());
    throw EFCreateError(Path, ErrnoText(Err));
  };
  std::size_t Done = 0;
  while (Done < Text.size()) {
    ssize_t N = ::write(Fd, Text.data() + Done, Text.size() - Done);
    if (N < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    Done += static_cast<std::size_t>(N);
  }
  // Some file systems report a full disk only when the data is flushed; it must be known before
  // the rename puts the new file in place of the old one.
  if (::fsync(Fd) != 0 && errno != EINVAL) Fail(errno);
  // close can report a deferred write error, which also counts as failure; errno is saved before
  // unlink can change it.
  if (::close(Guard.Release()) != 0) {
    int Err = errno;
    ::unlink(Tmp.c_str());
    throw EFCreateError(Path, ErrnoText(Err));
  }
  // On one file system rename replaces Path in a single step, so readers see either the old file
  // or the complete new one.
  if (::rename(Tmp.c_str(), Path.c_str()) != 0) {
    int Err = errno;
    ::unlink(Tmp.c_str());
    throw EFCreateError(Path, ErrnoText(Err));
  }
}

TLineReader::TLineReader(std::string_view Text) : FText(Text) {
  if (FText.substr(0, 3) == "\xEF\xBB\xBF") FPos = 3;
}

bool TLineReader::Next(std::string_view& Line) {
  if (FPos >= FText.size()) return false;
  const char* Begin = FText.data() + FPos;
  const char* End = FText.data() + FText.size();
  const char* P = Begin;
  while (P < End && *P != '\n' && *P != '\r') ++P;
  Line = std::string_view(Begin, static_cast<std::size_t>(P - Begin));
  if (P < End) {
    // A CR directly followed by LF is one line end, and so is a lone CR or LF. The last line needs
    // no end: "a\nb" gives two lines and "a\n" gives one.
    if (*P == '\r' && P + 1 < End && P[1] == '\n') ++P;
    ++P;
  }
  FPos = static_cast<std::size_t>(P - FText.data());
  ++FLineNo;
  return true;
}

void TFieldSplitter::Split(std::string_view Line, char Delim, std::size_t MaxFields) {
  FFields.clear();
  FUnquoted.clear();
  const std::size_t N = Line.size();
  std::size_t I = 0;
  auto SkipBlanks = [&] {
    while (I < N && IsBlank(Line[I])) ++I;
  };
  SkipBlanks();
  // A line of only blanks gives no fields, and so does MaxFields 0.
  if (I == N) return;
  if (MaxFields == 0) return;
  for (;;) {
    // One field starting at I.
    if (Line[I] == '"') {
      ++I;
      const std::size_t Start = I;
      bool Doubled = false;
      while (I < N) {
        if (Line[I] == '"') {
          if (I + 1 < N && Line[I + 1] == '"') {
            Doubled = true;
            I += 2;
            continue;
          }
          break;
        }
        ++I;
      }
      std::string_view Raw = Line.substr(Start, I - Start);
      // A quote left open takes the rest of the line as its field.
      if (I < N) ++I;  // the closing quote
      if (Doubled) {
        // A deque keeps earlier strings in place as it grows, so the views already in FFields stay
        // valid until the next Split clears it.
        std::string& S = FUnquoted.emplace_back();
        for (std::size_t K = 0; K < Raw.size(); ++K) {
          S += Raw[K];
          // Skips the second quote of each pair, so the raw text a""b becomes a"b.
          if (Raw[K] == '"') ++K;
        }
        FFields.push_back(S);
      } else {
        FFields.push_back(Raw);
      }
    } else {
      const std::size_t Start = I;
      while (I < N && !IsBlank(Line[I]) && (Delim == 0 || Line[I] != Delim)) ++I;
      FFields.push_back(Line.substr(Start, I - Start));
    }
    SkipBlanks();
    // When no delimiter follows, the loop starts another field here, so blanks alone still
    // separate fields even when Delim is set.
    if (I == N || FFields.size() == MaxFields) return;
    if (Delim != 0 && Line[I] == Delim) {
      ++I;
      SkipBlanks();
      // A trailing delimiter, as in "a,", adds one empty field.
      if (I == N) {
        FFields.emplace_back();
        return;
      }
    }
  }
}

std::string_view TFieldSplitter::operator[](std::size_t Index) const {
  if (Index >= FFields.size()) throw EListError(static_cast<long long>(Index));
  return FFields[Index];
}

std::string_view FirstPart(std::string_view Text, char Delim, TFieldSplitter& Scratch) {
  // Asking for one field makes Split stop right after it.
  Scratch.Split(Text, Delim, 1);
  return Scratch.Count() == 0 ? std::string_view() : Scratch[0];
}

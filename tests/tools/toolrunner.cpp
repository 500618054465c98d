/*
 * Runs the report executable as a child process and hands the tests its exit status, standard
 * output and standard error, along with helpers for scratch folders, environment overrides and
 * reading terminal output as a screen would show it. Every run goes through Spawn: standard input
 * comes from /dev/null, standard output goes to a file beside the scratch folder, and standard
 * error goes to a second such file or to a pseudo-terminal. Spawn then waits for the tool and
 * reads the files back. The limited variants change this process's resource limits around Spawn so
 * the child inherits them, and a local destructor restores them.
 */
#include "toolrunner.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

// posix_spawn gets this process's environment, so ScopedEnv values and QT_QPA_PLATFORM reach the
// tool.
extern char** environ;

namespace fs = std::filesystem;

// A final newline adds no empty element, empty text gives no lines, "a\n\nb" gives {"a", "", "b"},
// and any '\r' is kept.
std::vector<std::string> SplitLines(const std::string& Text) {
  std::vector<std::string> L;
  std::size_t Start = 0;
  while (Start < Text.size()) {
    const auto Nl = Text.find('\n', Start);
    if (Nl == std::string::npos) {
      L.push_back(Text.substr(Start));
      break;
    }
    L.push_back(Text.substr(Start, Nl - Start));
    Start = Nl + 1;
  }
  return L;
}

std::vector<std::string> ToolResult::OutLines() const { return SplitLines(Out); }

// Replays text as a terminal draws it. A '\r' moves back to column 0 and later characters
// overwrite, so "ab\rX\n" becomes "Xb\n".
std::string OnScreen(const std::string& Text) {
  std::vector<std::string> Lines{""};
  std::size_t Col = 0;
  for (std::size_t I = 0; I < Text.size(); ++I) {
    const char C = Text[I];
    // A terminal turns each newline into "\r\n", so that pair counts as a plain newline and
    // terminal output compares equal to file output.
    if (C == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') continue;
    if (C == '\r') {
      Col = 0;
    } else if (C == '\n') {
      Lines.emplace_back();
      Col = 0;
    } else {
      std::string& L = Lines.back();
      if (Col < L.size())
        L[Col] = C;
      else
        L += C;
      ++Col;
    }
  }
  std::string Screen;
  for (std::size_t I = 0; I < Lines.size(); ++I) {
    std::string L = Lines[I];
    while (!L.empty() && L.back() == ' ') L.pop_back();
    Screen += L;
    if (I + 1 < Lines.size()) Screen += '\n';
  }
  return Screen;
}

// old_ stays unset when the variable was absent, so the destructor unsets it instead of restoring
// an empty value.
ScopedEnv::ScopedEnv(const char* Name, const char* Value) : name_(Name) {
  if (const char* Old = std::getenv(Name)) old_ = Old;
  setenv(Name, Value, 1);
}

ScopedEnv::~ScopedEnv() {
  if (old_)
    setenv(name_.c_str(), old_->c_str(), 1);
  else
    unsetenv(name_.c_str());
}

ToolScratchDir::ToolScratchDir() {
  // The process id and a shared counter keep names distinct across fixtures and processes.
  // create_directory returns false for an existing name, so the loop moves on to the next number,
  // up to 1000 tries.
  static std::atomic<int> Counter{0};
  const fs::path Base = fs::temp_directory_path();
  for (int Try = 0; Try < 1000; ++Try) {
    fs::path P = Base / ("tools-test-" + std::to_string(getpid()) + "-" + std::to_string(Counter++));
    if (fs::create_directory(P)) {
      path_ = P;
      return;
    }
  }
  throw std::runtime_error("no scratch folder");
}

ToolScratchDir::~ToolScratchDir() {
  std::error_code Ec;
  // The error_code overload keeps the destructor from throwing when removal fails.
  fs::remove_all(path_, Ec);
}

void ToolScratchDir::Write(const std::string& Name, const std::string& Text) const {
  const fs::path P = path_ / Name;
  // Parent folders are created, so names such as "sub/x.csv" work.
  fs::create_directories(P.parent_path());
  std::ofstream F(P, std::ios::binary);
  F << Text;
}

std::string ToolScratchDir::Read(const std::string& Name) const {
  std::ifstream F(path_ / Name, std::ios::binary);
  // A marker string instead of an exception lets comparisons fail visibly.
  if (!F) return "<missing>";
  std::ostringstream S;
  S << F.rdbuf();
  return S.str();
}

bool ToolScratchDir::Exists(const std::string& Name) const { return fs::exists(path_ / Name); }

// Only the data set itself: a walkthrough run in the source tree leaves ROC and vote files there.
void ToolScratchDir::CopyExamples() const {
  fs::create_directories(path_ / "examples");
  for (const fs::directory_entry& E : fs::directory_iterator(QM_EXAMPLES_DIR))
    if (E.path().filename().string().rfind("demo", 0) == 0)
      fs::copy(E.path(), path_ / "examples" / E.path().filename());
}

namespace {
std::string Slurp(const fs::path& P) {
  std::ifstream F(P, std::ios::binary);
  std::ostringstream S;
  S << F.rdbuf();
  return S.str();
}

// DefaultFileSizeSignal: the tool starts with SIGXFSZ at its default (fatal), whatever this
// process does with it.
ToolResult Spawn(const std::vector<std::string>& Args, const fs::path& Cwd, bool ErrOnTerminal,
                 bool DefaultFileSizeSignal) {
  // Captured output lives beside the scratch folder, not in it, so listings of the folder
  // see only what the tool wrote.
  const fs::path OutFile = fs::path(Cwd.string() + ".stdout");
  const fs::path ErrFile = fs::path(Cwd.string() + ".stderr");
  std::vector<std::string> Argv{QM_REPORT_EXE};
  Argv.insert(Argv.end(), Args.begin(), Args.end());
  std::vector<char*> CArgs;
  // CArgs points into Argv's strings, so Argv must outlive posix_spawn.
  for (auto& A : Argv) CArgs.push_back(A.data());
  CArgs.push_back(nullptr);

  posix_spawn_file_actions_t Fa;
  posix_spawn_file_actions_init(&Fa);
  posix_spawn_file_actions_addopen(&Fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&Fa, 1, OutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int Master = -1, Slave = -1;
  if (ErrOnTerminal) {
    if (openpty(&Master, &Slave, nullptr, nullptr, nullptr) != 0)
      throw std::runtime_error("no pseudo-terminal");
    // The pseudo-terminal's slave becomes the tool's standard error, so the tool sees a terminal
    // there. The child closes the master, leaving the parent as its only holder.
    posix_spawn_file_actions_adddup2(&Fa, Slave, 2);
    posix_spawn_file_actions_addclose(&Fa, Master);
  } else {
    posix_spawn_file_actions_addopen(&Fa, 2, ErrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  posix_spawn_file_actions_addchdir_np(&Fa, Cwd.c_str());
  // Set in this process so the child inherits it through environ.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  posix_spawnattr_t Attr;
  posix_spawnattr_init(&Attr);
  if (DefaultFileSizeSignal) {
    sigset_t Default;
    sigemptyset(&Default);
    sigaddset(&Default, SIGXFSZ);
    posix_spawnattr_setsigdefault(&Attr, &Default);
    posix_spawnattr_setflags(&Attr, POSIX_SPAWN_SETSIGDEF);
  }
  pid_t Pid = 0;
  const int Rc = posix_spawn(&Pid, CArgs[0], &Fa, &Attr, CArgs.data(), environ);
  posix_spawnattr_destroy(&Attr);
  posix_spawn_file_actions_destroy(&Fa);
  if (Rc != 0) throw std::runtime_error("cannot start " + Argv[0]);
  std::string TermErr;
  if (ErrOnTerminal) {
    // The parent's copy of the slave must be closed. Otherwise the read below never sees every
    // slave end closed and never stops.
    close(Slave);
    // Read until the tool has closed its end; a terminal answers EIO then.
    char Buf[4096];
    for (ssize_t N; (N = read(Master, Buf, sizeof Buf)) > 0;)
      TermErr.append(Buf, static_cast<std::size_t>(N));
    close(Master);
  }
  int WStatus = 0;
  // The wait comes after draining the terminal, because a full terminal buffer would block the
  // tool before it exits.
  waitpid(Pid, &WStatus, 0);

  ToolResult R;
  // A tool ended by a signal, such as SIGXFSZ under RunToolWithFileSizeLimit, reports -1.
  R.Status = WIFEXITED(WStatus) ? WEXITSTATUS(WStatus) : -1;
  R.Out = Slurp(OutFile);
  R.Err = ErrOnTerminal ? TermErr : Slurp(ErrFile);
  std::error_code Ec;
  fs::remove(OutFile, Ec);
  fs::remove(ErrFile, Ec);
  return R;
}

// The limit and the ignored signal are set in this process while the tool runs: the child
// inherits the limit (and the ignored signal unless DefaultFileSizeSignal), and this process
// writes nothing meanwhile.
ToolResult SpawnLimited(const std::vector<std::string>& Args, const fs::path& Cwd, unsigned long long Bytes,
                        bool DefaultFileSizeSignal) {
  rlimit Old{};
  ::getrlimit(RLIMIT_FSIZE, &Old);
  struct sigaction Ignore {
  }, OldSignal{};
  // An ignored SIGXFSZ survives exec, so the child's writes past the limit fail with an error
  // instead of killing it, and this process is spared too.
  Ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &Ignore, &OldSignal);
  // Lifted again when RunTool is done; it reads the captured output back, which is no write.
  struct Restore {
    rlimit Limit;
    struct sigaction Signal;
    ~Restore() {
      ::setrlimit(RLIMIT_FSIZE, &Limit);
      ::sigaction(SIGXFSZ, &Signal, nullptr);
    }
  } Restorer{Old, OldSignal};
  // Only the soft limit changes; the hard limit stays as it was.
  const rlimit Limited{static_cast<rlim_t>(Bytes), Old.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &Limited);
  return Spawn(Args, Cwd, false, DefaultFileSizeSignal);
}
}  // namespace

ToolResult RunTool(const std::vector<std::string>& Args, const fs::path& Cwd, bool ErrOnTerminal) {
  return Spawn(Args, Cwd, ErrOnTerminal, false);
}

// The child ignores SIGXFSZ, so writes beyond Bytes fail as they would on a full disk.
ToolResult RunToolOnFullDisk(const std::vector<std::string>& Args, const fs::path& Cwd,
                             unsigned long long Bytes) {
  return SpawnLimited(Args, Cwd, Bytes, false);
}

ToolResult RunToolWithFileSizeLimit(const std::vector<std::string>& Args, const fs::path& Cwd,
                                    unsigned long long Bytes) {
  // The child has SIGXFSZ at its default, so a write beyond Bytes ends it and Status is -1.
  return SpawnLimited(Args, Cwd, Bytes, true);
}

// As the file-size limit: set here while the tool starts, inherited by it, lifted after.
ToolResult RunToolWithAddressSpaceLimit(const std::vector<std::string>& Args, const fs::path& Cwd,
                                        unsigned long long Bytes) {
  rlimit Old{};
  ::getrlimit(RLIMIT_AS, &Old);
  struct Restore {
    rlimit Limit;
    ~Restore() { ::setrlimit(RLIMIT_AS, &Limit); }
  } Restorer{Old};
  // Caps the child's address space at Bytes; the hard limit is kept.
  const rlimit Limited{static_cast<rlim_t>(Bytes), Old.rlim_max};
  ::setrlimit(RLIMIT_AS, &Limited);
  return Spawn(Args, Cwd, false, false);
}

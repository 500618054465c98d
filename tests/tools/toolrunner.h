// Runs the built quillmark-report in a scratch folder and captures what it prints.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct ToolResult {
  int Status = -1;  // exit status; -1 when the tool did not exit normally
  std::string Out;
  std::string Err;
  std::vector<std::string> OutLines() const;
};

// A fresh folder under the test temp dir, removed with the object.
class ToolScratchDir {
public:
  ToolScratchDir();
  ~ToolScratchDir();
  ToolScratchDir(const ToolScratchDir&) = delete;
  ToolScratchDir& operator=(const ToolScratchDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Writes Text to the file Name (relative to the folder), creating folders on the way.
  void Write(const std::string& Name, const std::string& Text) const;
  // The whole file, or "<missing>" when it does not exist.
  std::string Read(const std::string& Name) const;
  bool Exists(const std::string& Name) const;
  // Copies the project's examples folder to <folder>/examples.
  void CopyExamples() const;

private:
  std::filesystem::path path_;
};

// Runs the tool with Args, its working folder Cwd, standard input empty. With ErrOnTerminal its
// standard error is a pseudo-terminal, as in an interactive shell.
ToolResult RunTool(const std::vector<std::string>& Args, const std::filesystem::path& Cwd,
                   bool ErrOnTerminal = false);
// The same with writes to regular files limited to Bytes (RLIMIT_FSIZE, its signal ignored), so
// that a write fails as on a full disk; the captured output counts against the limit too.
ToolResult RunToolOnFullDisk(const std::vector<std::string>& Args, const std::filesystem::path& Cwd,
                             unsigned long long Bytes);

// The same limit as a shell's `ulimit -f` sets it: the signal it raises left at its default,
// which ends a program that does not ignore it.
ToolResult RunToolWithFileSizeLimit(const std::vector<std::string>& Args, const std::filesystem::path& Cwd,
                                    unsigned long long Bytes);

// The tool's address space limited to Bytes (RLIMIT_AS), so that a large allocation fails as on
// a machine without that much memory. Not under AddressSanitizer, whose shadow memory alone
// exceeds any such limit.
ToolResult RunToolWithAddressSpaceLimit(const std::vector<std::string>& Args,
                                        const std::filesystem::path& Cwd, unsigned long long Bytes);

std::vector<std::string> SplitLines(const std::string& Text);

// Text as a terminal leaves it on the screen: CR returns to the line's start and what follows
// overwrites, LF (and the terminal's CR LF) ends a line; blanks at a line's end are dropped.
std::string OnScreen(const std::string& Text);

// An environment variable set for the tools this test runs, restored after it.
class ScopedEnv {
public:
  ScopedEnv(const char* Name, const char* Value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string name_;
  std::optional<std::string> old_;
};

// A refused command line: status 2, nothing on standard output, Says in the message.
inline void ExpectUsageError(const ToolResult& R, const std::vector<std::string>& Args,
                             const std::string& Says) {
  std::string Shown;
  for (const auto& A : Args) Shown += A + " ";
  EXPECT_EQ(R.Status, 2) << Shown;
  EXPECT_EQ(R.Out, "") << Shown;
  EXPECT_NE(R.Err.find(Says), std::string::npos) << Shown << "\n" << R.Err;
}

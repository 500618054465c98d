// The atomic writer for text made in pieces (large exports): the file is the pieces joined, or,
// after a failure or without a commit, the previous file stays and no temporary file is left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "errors.h"
#include "testutil.h"
#include "text_file.h"

namespace results {
namespace {

// Pieces small and large around the writer's 1 MB buffer, each of its own byte.
std::vector<std::string> pieces() {
  std::vector<std::string> p;
  const std::size_t sizes[] = {1, 700000, 400000, 3, (std::size_t{1} << 20) + 5, 0, 1048575, 2, 2500000, 17};
  char c = 'a';
  for (const std::size_t n : sizes) p.emplace_back(n, c++);
  return p;
}

TEST(AtomicFileWriter, FileIsThePiecesJoined) {
  TempDir d;
  WriteFile(d / "out.txt", std::string(9000000, '@'));  // longer than the new text
  std::string want;
  {
    AtomicFileWriter file(d / "out.txt");
    for (const std::string& p : pieces()) {
      file.write(p);
      want += p;
    }
    EXPECT_EQ(ReadFile(d / "out.txt"), std::string(9000000, '@')) << "replaced before the commit";
    file.commit();
  }
  EXPECT_EQ(ReadFile(d / "out.txt"), want);
  EXPECT_EQ(d.Names(), std::vector<std::string>{"out.txt"});
}

TEST(AtomicFileWriter, WithoutCommitNothingChanges) {
  TempDir d;
  WriteFile(d / "out.txt", "previous\n");
  {
    AtomicFileWriter file(d / "out.txt");
    for (const std::string& p : pieces()) file.write(p);
  }
  EXPECT_EQ(ReadFile(d / "out.txt"), "previous\n");
  EXPECT_EQ(d.Names(), std::vector<std::string>{"out.txt"});
}

// A write that fails part way (a file-size limit fails it as a full disk would; root is not
// stopped by permissions) names the path and keeps the previous file.
TEST(AtomicFileWriter, FailedWriteKeepsThePreviousFile) {
  TempDir d;
  WriteFile(d / "out.txt", "previous\n");
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  struct sigaction ignore {
  }, oldSignal{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &oldSignal);
  const rlimit limit{3000000, old.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::string message;
  try {
    AtomicFileWriter file(d / "out.txt");
    for (const std::string& p : pieces()) file.write(p);
    file.commit();
  } catch (const FileCreateError& e) {
    message = e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::sigaction(SIGXFSZ, &oldSignal, nullptr);
  EXPECT_EQ(message, "Unable to create file \"" + (d / "out.txt") + "\": File too large");
  EXPECT_EQ(ReadFile(d / "out.txt"), "previous\n");
  EXPECT_EQ(d.Names(), std::vector<std::string>{"out.txt"});
}

}  // namespace
}  // namespace results

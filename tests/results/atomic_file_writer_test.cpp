// The atomic writer for text made in pieces (large exports): the file is the pieces joined, or,
// after a failure or without a commit, the previous file stays and no temporary file is left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <utility>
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

// One rule for links, whatever is written: the link stays and the file it names is replaced,
// atomically; a chain is followed to its end, a relative link from the link's own folder.
TEST(AtomicFileWriter, WritesThroughLinks) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // link name, what it names
    const char* target;                                      // the file that gets the text
  } cases[] = {
      {"relative link", {{"out.txt", "data/real.txt"}}, "data/real.txt"},
      {"chain of links", {{"out.txt", "hop"}, {"hop", "data/real.txt"}}, "data/real.txt"},
      {"link to a file yet to be made", {{"out.txt", "data/new.txt"}}, "data/new.txt"},
  };
  for (const Case& c : cases) {
    TempDir d;
    std::filesystem::create_directory(d / "data");
    WriteFile(d / "data/real.txt", "previous\n");
    for (const auto& [link, to] : c.links) std::filesystem::create_symlink(to, d / link);
    saveTextAtomic(d / "out.txt", "new\n");
    EXPECT_TRUE(std::filesystem::is_symlink(d / "out.txt")) << c.what;
    EXPECT_EQ(ReadFile(d / c.target), "new\n") << c.what;
    EXPECT_EQ(ReadFile(d / "out.txt"), "new\n") << c.what;
    for (const auto& e : std::filesystem::recursive_directory_iterator(d.Path()))
      EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << c.what << ": " << e.path();
  }
}

// A replaced file keeps its permission bits; a new one gets the umask's.
TEST(AtomicFileWriter, KeepsTheModeOfTheReplacedFile) {
  TempDir d;
  WriteFile(d / "out.txt", "previous\n");
  std::filesystem::permissions(d / "out.txt",
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  saveTextAtomic(d / "out.txt", "new\n");
  EXPECT_EQ(std::filesystem::status(d / "out.txt").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A device or a link to one is never replaced by a plain file, and a loop of links is refused.
TEST(AtomicFileWriter, RefusesWhatIsNoRegularFile) {
  TempDir d;
  std::filesystem::create_symlink("/dev/null", d / "null.txt");
  std::filesystem::create_symlink("b", d / "a");
  std::filesystem::create_symlink("a", d / "b");
  const std::pair<std::string, std::string> cases[] = {
      {"/dev/null", "not a regular file"},
      {d / "null.txt", "not a regular file"},
      {d / "a", "Too many levels of symbolic links"},
  };
  for (const auto& [path, reason] : cases) {
    std::string message;
    try {
      saveTextAtomic(path, "new\n");
    } catch (const FileCreateError& e) {
      message = e.what();
    }
    EXPECT_EQ(message, "Unable to create file \"" + path + "\": " + reason);
  }
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_TRUE(std::filesystem::is_symlink(d / "null.txt"));
  EXPECT_EQ(d.Names().size(), 3u);
}

}  // namespace
}  // namespace results

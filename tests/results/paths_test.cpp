/*
 * Checks that expandPath turns a relative or ~-prefixed path into the same absolute, normalized
 * text the window produces. It also checks that extensionOf and lowerExtensionOf take the
 * extension from the last path name only. The expansion test changes the working directory and
 * HOME while it runs and restores both at the end.
 */
#include "paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "testutil.h"

namespace {

using results::expandPath;

// The window resolves a structure file with QDir::cleanPath(QDir::current().absoluteFilePath())
// after replacing "~": the same text must come out here.
TEST(ExpandPath, AsTheWindowResolvesIt) {
  TempDir D;
  const auto Cwd = std::filesystem::current_path();
  // Here is read back from the process rather than taken from D.Path(), so the expected paths use
  // the same spelling expandPath sees.
  std::filesystem::current_path(D.Path());
  const std::string Here = std::filesystem::current_path().string();
  const char* OldHome = std::getenv("HOME");
  // HOME may be unset, and keeping OldHome apart from SavedHome lets the restore tell unset from
  // empty.
  const std::string SavedHome = OldHome ? OldHome : "";
  ::setenv("HOME", "/home/user", 1);
  // Only a bare ~ or a leading ~/ is replaced. "~user" and a ~ inside a name stay literal and
  // resolve under the working directory, and ".." at the root stays "/".
  const struct {
    std::string Path, Expanded;
  } Cases[] = {
      {"set.sdf", Here + "/set.sdf"},
      {"./data/../set.sdf", Here + "/set.sdf"},
      {"data//set.sdf", Here + "/data/set.sdf"},
      {"data/", Here + "/data"},
      {".", Here},
      {"..", std::filesystem::path(Here).parent_path().string()},
      {"/a/b/../c/./set.sdf", "/a/c/set.sdf"},
      {"/..", "/"},
      {"/", "/"},
      {"~", "/home/user"},
      {"~/x/set.sdf", "/home/user/x/set.sdf"},
      {"~/../set.sdf", "/home/set.sdf"},
      {"~user/set.sdf", Here + "/~user/set.sdf"},
      {"a~/set.sdf", Here + "/a~/set.sdf"},
  };
  for (const auto& C : Cases) EXPECT_EQ(expandPath(C.Path), C.Expanded) << C.Path;
  if (OldHome)
    ::setenv("HOME", SavedHome.c_str(), 1);
  else
    ::unsetenv("HOME");
  std::filesystem::current_path(Cwd);
}

// Only the last dot of the final name counts, so "archive.tar.GZ" gives ".GZ" while "a.b/file"
// gives none. The lower variant changes only the case.
TEST(Paths, ExtensionOfTheLastName) {
  const struct {
    const char* Path;
    const char* Extension;
    const char* Lower;
  } Cases[] = {
      {"t.csv", ".csv", ".csv"}, {"dir/T.CSV", ".CSV", ".csv"},
      {"a.b/file", "", ""},      {"archive.tar.GZ", ".GZ", ".gz"},
      {"noext", "", ""},         {"dir.v2/x.Tsv", ".Tsv", ".tsv"},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(results::extensionOf(C.Path), C.Extension) << C.Path;
    EXPECT_EQ(results::lowerExtensionOf(C.Path), C.Lower) << C.Path;
  }
}

}  // namespace

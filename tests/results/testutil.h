// Small helpers shared by the results tests.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
public:
  TempDir() {
    std::string Tmpl = (std::filesystem::temp_directory_path() / "qmresXXXXXX").string();
    if (!::mkdtemp(Tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = Tmpl;
  }
  ~TempDir() {
    std::error_code Ec;
    std::filesystem::remove_all(path_, Ec);
  }
  std::string operator/(const std::string& Name) const { return (path_ / Name).string(); }
  const std::filesystem::path& Path() const { return path_; }
  std::vector<std::string> Names() const {
    std::vector<std::string> N;
    for (const auto& E : std::filesystem::directory_iterator(path_))
      N.push_back(E.path().filename().string());
    std::sort(N.begin(), N.end());
    return N;
  }

private:
  std::filesystem::path path_;
};

inline void WriteFile(const std::string& Path, const std::string& Text) {
  std::ofstream F(Path, std::ios::binary);
  F << Text;
}

inline std::string ReadFile(const std::string& Path) {
  std::ifstream F(Path, std::ios::binary);
  std::ostringstream S;
  S << F.rdbuf();
  return S.str();
}

// Lines joined with LF after each, as the written files hold them.
inline std::string JoinLf(const std::vector<std::string>& Lines) {
  std::string S;
  for (const auto& L : Lines) S += L + "\n";
  return S;
}

// Runs F and returns the message of the exception of type E it throws ("" when none).
template <class E, class Fn>
std::string MessageOf(Fn&& F) {
  try {
    F();
  } catch (const E& Ex) {
    return Ex.what();
  }
  return "";
}

#ifdef QM_EXAMPLES_DIR
// Runs in a scratch copy of examples/, as "examples/..." from its parent, so the paths in the
// lines are those of the tool's documented runs and the written files land in the copy.
class ExamplesCopy : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::copy(QM_EXAMPLES_DIR, Dir.Path() / "examples");
    Cwd = std::filesystem::current_path();
    std::filesystem::current_path(Dir.Path());
  }
  void TearDown() override { std::filesystem::current_path(Cwd); }

  TempDir Dir;
  std::filesystem::path Cwd;
};
#endif

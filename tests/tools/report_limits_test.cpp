// quillmark-report at the system's limits: a file-size limit (ulimit -f) makes a write fail as a
// full disk would, ending in the usual message and status with no temporary file left; a
// neighbour count far beyond the table is as many as there are.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "toolrunner.h"

namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// Forty chain alcohols and amines, two classes: every pair is similar enough to print at 0.
std::string ChainTable() {
  std::string table = "id,class,pred,smiles\n";
  for (int n = 1; n <= 20; ++n)
    for (const char* end : {"O", "N"}) {
      const std::string id = "m" + std::to_string(n) + end;
      table += id + "," + (end[0] == 'O' ? "a" : "b") + "," + (n % 3 ? "a" : "b") + "," +
               std::string(n, 'C') + end + "\n";
    }
  return table;
}

class ReportLimits : public ::testing::Test {
protected:
  ReportLimits() { Dir.Write("t.csv", ChainTable()); }
  Lines Names() const {
    Lines N;
    for (const auto& E : fs::directory_iterator(Dir.Path())) N.push_back(E.path().filename().string());
    std::sort(N.begin(), N.end());
    return N;
  }
  ToolScratchDir Dir;
};

// Once killed by the signal (status -1 here), with keep.csv.tmpNNN-0 left behind.
TEST_F(ReportLimits, AFileSizeLimitFailsTheWriteWithStatus1AndLeavesNoTemporaryFile) {
  constexpr unsigned long long kLimit = 300;
  struct Case {
    Lines Args;
    std::string Says;
    std::string Kept;  // the file that must keep its old text, if any
    Lines Left;        // the folder afterwards
  } Cases[] = {
      {{"t.csv", "--map", "keep.csv"},
       "Unable to create file \"keep.csv\": File too large",
       "keep.csv",
       {"keep.csv", "t.csv"}},
      {{"t.csv", "--cliffs", "--similarity", "0"},
       "Unable to write the report to standard output",
       "",
       {"t.csv"}},
  };
  for (const Case& C : Cases) {
    const std::string Shown = C.Args[1];
    const std::string Old = "the older file, kept whole";
    if (!C.Kept.empty()) Dir.Write(C.Kept, Old);
    const ToolResult R = RunToolWithFileSizeLimit(C.Args, Dir.Path(), kLimit);
    EXPECT_EQ(R.Status, 1) << Shown;
    EXPECT_NE(R.Err.find(C.Says), std::string::npos) << Shown << "\n" << R.Err;
    if (!C.Kept.empty()) {
      EXPECT_EQ(Dir.Read(C.Kept), Old) << Shown;
    }
    EXPECT_EQ(Names(), C.Left) << Shown;
    // Without the limit the same run succeeds, and writes more than the limit.
    const ToolResult Free = RunTool(C.Args, Dir.Path());
    EXPECT_EQ(Free.Status, 0) << Shown << "\n" << Free.Err;
    EXPECT_GT(C.Kept.empty() ? Free.Out.size() : fs::file_size(Dir.Path() / C.Kept), kLimit) << Shown;
    if (!C.Kept.empty()) fs::remove(Dir.Path() / C.Kept);
  }
}

// Every other compound of the table or of the training set, with nothing reserved for the rest
// of a billion (16 GB: beyond the 4 GB the tool is given here).
TEST_F(ReportLimits, ANeighbourCountBeyondTheCompoundsGivesThemAll) {
  Dir.Write("train.csv", "smiles,label\nCCO,active\nCCN,inactive\nCCC,inactive\n");
  auto Run = [&](const Lines& Args) {
#if defined(__SANITIZE_ADDRESS__)
    return RunTool(Args, Dir.Path());
#else
    return RunToolWithAddressSpaceLimit(Args, Dir.Path(), 4ull << 30);
#endif
  };
  const ToolResult Table = Run({"t.csv", "--neighbours", "m3O", "--k", "1000000000"});
  EXPECT_EQ(Table.Status, 0) << Table.Err;
  EXPECT_EQ(Table.OutLines().size(), 1u + 39);
  const ToolResult Train = Run({"t.csv", "--neighbours", "m3O", "--k", "1000000000", "--train", "train.csv"});
  EXPECT_EQ(Train.Status, 0) << Train.Err;
  EXPECT_EQ(Train.OutLines().size(), 1u + 3);
}

}  // namespace

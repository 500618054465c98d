// The files quillmark-report writes: complete or the old file untouched (a full disk made with a
// file-size limit), links written through, side files in --out-dir, the CSV table's ROC file,
// and reader failures that name the file and the line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "toolrunner.h"

namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

const std::string Methane =
    "methane\n  fixture\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
    "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\nM  END\n$$$$\n";
// Class 1: scores 0.9, 0.8, 0.7, 0.6, -0.55, -0.7, -0.9 (see quillmark_report_test.cpp).
const std::string RocTable =
    "#Classes 2\n#Predictions 1\n"
    "1 1 1 0.9\n2 1 1 0.8\n3 0 1 0.7\n4 1 1 0.6\n5 0 0 0.55\n6 1 0 0.7\n7 0 0 0.9\n";
// The same compounds as a CSV table.
const std::string RocCsv =
    "id,y_true,y_pred,y_proba\n"
    "a,1,1,0.9\nb,1,1,0.8\nc,0,1,0.7\nd,1,1,0.6\ne,0,0,0.55\nf,1,0,0.7\ng,0,0,0.9\n";

class ReportFiles : public ::testing::Test {
protected:
  ToolScratchDir Dir;
  ToolResult Run(const Lines& Args) { return RunTool(Args, Dir.Path()); }
  Lines Names() const {
    Lines N;
    for (const auto& E : fs::recursive_directory_iterator(Dir.Path()))
      N.push_back(fs::relative(E.path(), Dir.Path()).string());
    std::sort(N.begin(), N.end());
    return N;
  }
};

#ifdef QM_REPORT_DRAW
// A small image cut off by a full disk once was renamed over the old one (empty, status 0).
TEST_F(ReportFiles, FullDiskLeavesTheOldImageAndEndsWithStatus1) {
  Dir.Write("set.sdf", Methane);
  Dir.Write("roc.txt", RocTable);
  const Lines Cases[] = {
      {"--sdf", "set.sdf", "--draw", "1", "--image", "keep.png"},
      {"--sdf", "set.sdf", "--draw", "1", "--image", "keep.svg"},
      {"roc.txt", "--class", "1", "--plot", "roc", "--image", "keep.png"},
      {"roc.txt", "--class", "1", "--plot", "roc", "--image", "keep.svg"},
  };
  constexpr unsigned long long kLimit = 1000;
  for (const Lines& Args : Cases) {
    const std::string Image = Args.back();
    const std::string Old = "the older image, kept whole";
    Dir.Write(Image, Old);
    const ToolResult R = RunToolOnFullDisk(Args, Dir.Path(), kLimit);
    EXPECT_EQ(R.Status, 1) << Image << " " << Args[0];
    EXPECT_NE(R.Err.find("Unable to create file \"" + Image + "\": File too large"), std::string::npos)
        << R.Err;
    EXPECT_EQ(Dir.Read(Image), Old);
    // The limit is what failed it: the image is larger.
    ASSERT_EQ(Run(Args).Status, 0) << Image;
    EXPECT_GT(fs::file_size(Dir.Path() / Image), kLimit) << Image;
    for (const std::string& N : Names()) EXPECT_EQ(N.find(".tmp"), std::string::npos) << N;
  }
}
#endif

// Every output follows a link to its target and replaces that, the link staying a link.
TEST_F(ReportFiles, OutputsWriteThroughLinks) {
  Dir.Write("set.sdf", Methane);
  Dir.Write("roc.txt", "#SDF set.sdf\n" + RocTable);
  Dir.Write("real/ROC1.csv", "old\n");
  Dir.Write("real/cell.csv", "old\n");
  Dir.Write("real/x.png", "old\n");
  fs::create_symlink("real/ROC1.csv", Dir.Path() / "ROC1.csv");
  fs::create_symlink("real/cell.csv", Dir.Path() / "cell.csv");
  fs::create_symlink("real/x.png", Dir.Path() / "x.png");
  struct Case {
    Lines Args;
    std::string Link;
  } Cases[] = {
      {{"roc.txt", "--class", "1"}, "ROC1.csv"},
      {{"roc.txt", "--export-cell", "1,1", "--out", "cell.csv"}, "cell.csv"},
#ifdef QM_REPORT_DRAW
      {{"--sdf", "set.sdf", "--draw", "1", "--image", "x.png"}, "x.png"},
#endif
  };
  for (const Case& C : Cases) {
    const ToolResult R = Run(C.Args);
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_TRUE(fs::is_symlink(Dir.Path() / C.Link)) << C.Link;
    EXPECT_NE(Dir.Read("real/" + C.Link), "old\n") << C.Link;
    EXPECT_EQ(Dir.Read(C.Link), Dir.Read("real/" + C.Link));
  }
}

// --out-dir takes the ROC and vote files, wherever the table and its SD file are; the report
// lines name them there.
TEST_F(ReportFiles, OutDirTakesTheRocAndVoteFiles) {
  Dir.Write("data/set.sdf", Methane);
  Dir.Write("data/roc.txt", "#SDF set.sdf\n" + RocTable);
  Dir.Write("data/roc.csv", RocCsv);
  struct Case {
    std::string Table, Vote;
  } Cases[] = {{"data/roc.txt", "Vote.txt"}, {"data/roc.csv", "Vote.csv"}};
  for (const Case& C : Cases) {
    const ToolResult R = Run({C.Table, "--class", "1", "--vote", "all", "--out-dir", "made/here"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    const Lines Out = R.OutLines();
    EXPECT_NE(std::find(Out.begin(), Out.end(), "ROC Curve saved in file: made/here/ROC1.csv"), Out.end());
    EXPECT_EQ(Out.back(), "Please check the results, opening the file: made/here/" + C.Vote);
    EXPECT_TRUE(Dir.Exists("made/here/ROC1.csv")) << C.Table;
    EXPECT_TRUE(Dir.Exists("made/here/" + C.Vote)) << C.Table;
    EXPECT_FALSE(Dir.Exists("data/ROC1.csv")) << C.Table;
    EXPECT_FALSE(Dir.Exists("data/" + C.Vote)) << C.Table;
    fs::remove_all(Dir.Path() / "made");
  }
  Dir.Write("file", "");
  ToolResult R = Run({"data/roc.txt", "--class", "1", "--out-dir", "file"});
  EXPECT_EQ(R.Status, 1);
  EXPECT_NE(R.Err.find("Unable to create file \"file\""), std::string::npos) << R.Err;
  R = Run({"data/roc.txt", "--out-dir", "made"});
  EXPECT_EQ(R.Status, 2);
  EXPECT_NE(R.Err.find("--out-dir goes with --class or --vote"), std::string::npos) << R.Err;
}

// A CSV table's ROC file is a CSV file with a header; the tagged table keeps its own.
TEST_F(ReportFiles, RocFileOfACsvTable) {
  Dir.Write("roc.csv", RocCsv);
  Dir.Write("roc.txt", RocTable);
  ASSERT_EQ(Run({"roc.csv", "--class", "1"}).Status, 0);
  EXPECT_EQ(Dir.Read("ROC1.csv"),
            "threshold,sensitivity,one_minus_specificity\n"
            "0.9,0,0\n0.9,0.25,0\n0.8,0.5,0\n0.7,0.5,0.333333333333333\n0.6,0.75,0.333333333333333\n"
            "-0.55,0.75,0.666666666666667\n-0.7,1,0.666666666666667\n-0.9,1,1\n");
  ASSERT_EQ(Run({"roc.txt", "--class", "1"}).Status, 0);
  EXPECT_EQ(SplitLines(Dir.Read("ROC1.csv")).front(), "\"1-Specificity\";\"Selectivity\";\"Threshold\"");
}

// A reader's failure names the file and the line; what is no regular file is refused at once.
TEST_F(ReportFiles, ReaderFailuresNameTheFileAndTheLine) {
  Dir.Write("bad-id.txt", "#Classes 2\n#Predictions 1\n1 0 0\nabc 1 1\n");
  Dir.Write("empty.txt", "#Classes 2\n#Predictions 1\n");
  Dir.Write("bad-class.out", "inst#,actual,predicted,error,prediction\n1,x:a,1:a,,1\n");
  Dir.Write("long.csv", "id,y_true,y_pred\na,0,0\nb," + std::string(5000, 'x') + ",0\n");
  Dir.Write("long-name.csv", "id,y_true,y_pred," + std::string(4097, 'n') + "\na,0,0,1\n");
  fs::create_symlink("/dev/zero", Dir.Path() / "zero.txt");
  ASSERT_EQ(::mkfifo((Dir.Path() / "fifo.csv").c_str(), 0600), 0);
  const std::pair<std::string, std::string> Cases[] = {
      {"bad-id.txt", "File \"bad-id.txt\", line 4: \"abc\" is an invalid integer\n"},
      {"empty.txt", "File \"empty.txt\", line 3: List index (0) out of bounds\n"},
      {"bad-class.out", "File \"bad-class.out\", line 2: \"x\" is an invalid integer\n"},
      {"long.csv", "File \"long.csv\", line 3: a class label of 5000 bytes (at most 4096): \"" +
                       std::string(40, 'x') + "...\"\n"},
      {"long-name.csv", "File \"long-name.csv\", line 1: a column name of 4097 bytes (at most 4096): \"" +
                            std::string(40, 'n') + "...\"\n"},
      {"zero.txt", "Unable to open file \"zero.txt\": not a regular file\n"},
      {"fifo.csv", "Unable to open file \"fifo.csv\": not a regular file\n"},
  };
  for (const auto& [Table, Err] : Cases) {
    const ToolResult R = Run({Table});
    EXPECT_EQ(R.Status, 1) << Table;
    EXPECT_EQ(R.Err, Err) << Table;
  }
}

}  // namespace

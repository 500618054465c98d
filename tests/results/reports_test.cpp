/*
 * Tests the text reports and files an analysis session produces: the accuracy lines, the per-class
 * report with its ROC CSV file, the paths of those files, and the vote over ticked models written
 * to Vote.txt. Output lines go to a StringsSink that collects them in a vector. Each test can then
 * check both the lines and the files written beside the structure file. The vote is expected to
 * leave the session's model, current compound and browsing order as they were.
 */
#include "reports.h"

#include <gtest/gtest.h>

#include "analysis_session.h"
#include "errors.h"
#include "table_checks.h"
#include "testutil.h"

namespace {

using namespace results;

// Each line is id, actual class, predicted class and confidence. Five of seven are right, so
// accuracy is 5/7, and the class recalls 3/4 and 2/3 average to the balanced 0.708333.
const char* const kSeven =
    "#Classes 2\n"
    "1 1 1 0.9\n2 1 1 0.8\n3 0 1 0.7\n4 1 1 0.6\n5 0 0 0.55\n6 1 0 0.7\n7 0 0 0.9\n";

// The table as if read from the structure file's folder: its ROC and vote files go there whether
// that file exists or not.
AnalysisSession Opened(const std::string& Text, const std::string& StructureFile = "") {
  AnalysisSession S;
  S.openText(folderOf(StructureFile) + "x.txt", Text, TableFormat::Tagged);
  S.setStructureFile(StructureFile);
  return S;
}

TEST(Reports, GeneralStats) {
  const AnalysisSession T = Opened(kSeven);
  std::vector<std::string> Memo;
  StringsSink M(Memo);
  reportAccuracies(M, ConfusionMatrix(T.confusion()));
  EXPECT_EQ(Memo, (std::vector<std::string>{"--------------------------", "Accuracy: 0.714285714285714",
                                            "Balanced Accuracy: 0.708333333333333"}));
}

TEST(Reports, PerClassReportPrintedOnceUntilReset) {
  TempDir D;
  AnalysisSession T = Opened(kSeven, D / "set1.sdf");
  const std::string Roc = D / "ROC1.csv";
  std::vector<std::string> Memo;
  StringsSink M(Memo);
  // For class 1 there are TP 3, FN 1, FP 1 and TN 2. Recall and precision are 3/4, and MCC is (3*2
  // - 1*1) / sqrt(4*4*3*3) = 5/12.
  T.reportClass(1, M);
  EXPECT_EQ(Memo,
            (std::vector<std::string>{"--------------------------", "Recall(1)=0.75", "Precision(1)=0.75",
                                      "F-measure(1)=0.75", "MCC(1)=0.416666666666667", "ROC AUC(1)=0.75",
                                      "ROC Curve saved in file: " + Roc}));
  EXPECT_EQ(ReadFile(Roc), JoinLf(rocCsvLines(T.rocCurve(1))))
      << "every line, the last included, ends with LF";

  // The file is removed so the test can see that the repeated call does not write it again.
  std::filesystem::remove(Roc);
  T.reportClass(1, M);
  EXPECT_EQ(Memo.size(), 7u) << "the same class again prints nothing";
  EXPECT_FALSE(std::filesystem::exists(Roc)) << "and writes no file";

  T.forgetReportedClass();  // what the window does when it clears the grid
  T.reportClass(1, M);
  EXPECT_EQ(Memo.size(), 14u);
  EXPECT_TRUE(std::filesystem::exists(Roc));

  // Not a class of the table, or nothing read: nothing printed.
  T.reportClass(2, M);
  T.reportClass(-1, M);
  AnalysisSession Empty;
  Empty.reportClass(0, M);
  EXPECT_EQ(Memo.size(), 14u);
}

TEST(Reports, RocFileBesideTheStructureFile) {
  // The ROC file goes in the structure file's folder, or in no folder when the path has none or is
  // empty.
  EXPECT_EQ(rocFilePath("/data/set1.sdf", 1), "/data/ROC1.csv");
  EXPECT_EQ(rocFilePath("set1.sdf", 0), "ROC0.csv");
  EXPECT_EQ(rocFilePath("", 3), "ROC3.csv");
  EXPECT_EQ(voteFilePath("/a b/c/set.sdf"), "/a b/c/Vote.txt");
  EXPECT_EQ(folderOf("/set.sdf"), "/");
}

TEST(Reports, RocFileThatCannotBeCreated) {
  TempDir D;
  AnalysisSession T = Opened(kSeven, D / "missing/set1.sdf");
  std::vector<std::string> Memo;
  StringsSink M(Memo);
  // The folder in the structure path does not exist, so creating the ROC file fails after the
  // seven report lines are out, and the class is not recorded as reported.
  const std::string Msg = MessageOf<FileCreateError>([&] { T.reportClass(0, M); });
  EXPECT_NE(Msg.find(D / "missing/ROC0.csv"), std::string::npos) << Msg;
  EXPECT_EQ(Memo.size(), 7u) << "the report lines come before the failure";
  EXPECT_NE(MessageOf<FileCreateError>([&] { T.reportClass(0, M); }), "") << "so the next click tries again";
  EXPECT_EQ(Memo.size(), 14u);

  // A target that cannot be replaced leaves no temporary file behind.
  std::filesystem::create_directory(D / "ROC0.csv");
  WriteFile(D / "set1.sdf", "");
  // With the folder now present, only the directory standing at the target name blocks the write.
  // The listing of D afterwards shows that no other file is left.
  T.setStructureFile(D / "set1.sdf");
  EXPECT_NE(MessageOf<FileCreateError>([&] { T.reportClass(0, M); }), "");
  EXPECT_EQ(D.Names(), (std::vector<std::string>{"ROC0.csv", "set1.sdf"}));
}

// One compound, three models; each case ticks models and expects the vote line.
TEST(Reports, VoteEdgeCases) {
  // Each record is id, actual class, three predictions and three confidences. The expected line is
  // id, actual class, voted class and the winner's share of the ticked confidences, as in 1.1 /
  // (0.9 + 0.6 + 0.5) = 0.55.
  const struct {
    const char* Record;
    std::vector<bool> Ticked;
    const char* Line;
    const char* Catches;
  } Cases[] = {
      {"1 0 0 1 2 0.8 0.8 0.5", {1, 1, 0}, "1 0 1 0.5", "a tie goes to the higher class"},
      {"1 0 0 1 1 0.9 0.6 0.5", {1, 1, 1}, "1 0 1 0.55", "1.1 against 0.9"},
      {"1 0 0 1 1 0.9 0.6 0.5", {0, 0, 0}, "1 0 2 0", "no model ticked: last class, confidence 0"},
      {"1 0 ? 1 1 0.9 0.6 0.5", {1, 0, 0}, "1 0 2 0", "a ticked \"?\" casts no vote"},
      {"1 2 1 0 2 0.7 0.6 0.5", {0, 1, 0}, "1 2 0 1", "one ticked model reproduces its prediction"},
      {"1 0 0 1 1 0.5 0.5 0.5", {1, 1, 1}, "1 0 1 0.66667", "five significant digits"},
      {"1 0 0 1 1 0.5 0.5 0.5", {1, 0, 1}, "1 0 1 0.5", "an unticked model casts no vote"},
      {"1 0 1 1 0 0.5 0.5 0.5", {1}, "1 0 1 1", "models without an entry are unticked"},
  };
  for (const auto& C : Cases) {
    TempDir D;
    AnalysisSession T = Opened(std::string("#Classes 3\n#Predictions 3\n") + C.Record + "\n", D / "s.sdf");
    std::vector<std::string> Memo;
    StringsSink M(Memo);
    T.vote(C.Ticked, M);
    // In every case the vote file states one model with weight 1 and keeps the table's class
    // count.
    EXPECT_EQ(ReadFile(D / "Vote.txt"),
              "#SDF " + (D / "s.sdf") + "\n#Classes 3\n#Predictions 1\n#Weights 1\n" + C.Line + "\n")
        << C.Catches;
  }
}

TEST(Reports, VoteFileReadsBackAndLeavesTheSession) {
  TempDir D;
  // Compound 2 has "?" for its third model, so its two votes for class 1 give it confidence 1.
  // Compound 3's three votes for class 0 do the same.
  AnalysisSession T = Opened(
      "#Classes 2\n#Predictions 3\n#Weights 0 0 0\n"
      "1 0 0 1 1 0.9 0.6 0.5\n2 1 1 1 ? 0.4 0.3 0.8\n3 1 0 0 0 0.2 0.2 0.2\n",
      D / "my set.sdf");
  // Moving to model 1 and selecting a cell gives the vote a browsing state that it must leave
  // unchanged.
  ASSERT_TRUE(T.nextModel());
  ASSERT_TRUE(T.selectCell(1, 1));
  const std::int32_t Id = T.current().id;
  const std::vector<int> Order = BrowsingOrder(T);
  std::vector<std::string> Memo;
  StringsSink M(Memo);
  const std::vector<bool> All(3, true);  // the file's zero weights do not untick anything
  T.vote(All, M);
  T.vote(All, M);  // a second run overwrites the same file
  const std::string Vote = D / "Vote.txt";
  EXPECT_EQ(Memo, (std::vector<std::string>{
                      "*********Vote!*********", "Please check the results, opening the file: " + Vote,
                      "*********Vote!*********", "Please check the results, opening the file: " + Vote}));
  EXPECT_EQ(T.currentModel(), 1);
  EXPECT_EQ(T.current().id, Id);
  EXPECT_EQ(BrowsingOrder(T), Order);

  const PredictionTable Back = readTaggedTable(Vote);
  EXPECT_EQ(Back.structureFile, D / "my set.sdf") << "a path with blanks survives the round trip";
  EXPECT_EQ(Back.modelCount, 1);
  std::vector<int> Lines;
  for (const Compound& C : Back.compounds) Lines.push_back(C.id);
  EXPECT_EQ(Lines, Order) << "the vote lists the compounds in the current model's order";
  const struct {
    int ID, Pred;
    double Conf;
  } Expected[] = {{1, 1, 0.55}, {2, 1, 1}, {3, 0, 1}};
  for (const auto& E : Expected) {
    const Compound* R = FindID(Back, E.ID);
    ASSERT_NE(R, nullptr);
    EXPECT_EQ(R->predicted[0], E.Pred) << E.ID;
    EXPECT_DOUBLE_EQ(R->confidence[0], E.Conf) << E.ID;
  }

  // Without a structure file the vote lands in the working folder and still reads back.
  AnalysisSession U = Opened("#Classes 2\n#Predictions 1\n1 0 1\n");
  const auto Cwd = std::filesystem::current_path();
  // The working folder is switched to D so that Vote.txt lands in the temporary folder, and it is
  // restored at the end.
  std::filesystem::current_path(D.Path());
  U.vote({true}, M);
  EXPECT_EQ(Memo.back(), "Please check the results, opening the file: Vote.txt");
  PredictionTable Again;
  EXPECT_NO_THROW(Again = readTaggedTable("Vote.txt"));
  EXPECT_EQ(Again.structureFile, "");
  std::filesystem::current_path(Cwd);
}

TEST(Reports, VoteFailures) {
  TempDir D;
  AnalysisSession T = Opened("#Classes 2\n#Predictions 2\n1 0 1 0\n", D / "nowhere/s.sdf");
  std::vector<std::string> Memo;
  StringsSink M(Memo);
  const std::string Msg = MessageOf<FileCreateError>([&] { T.vote({true, true}, M); });
  EXPECT_NE(Msg.find(D / "nowhere/Vote.txt"), std::string::npos) << Msg;
  EXPECT_EQ(Memo.size(), 2u) << "the two lines come before the failure";

  AnalysisSession Empty;  // nothing read: no vote, no lines
  Empty.vote({true}, M);
  EXPECT_EQ(Memo.size(), 2u);
}

}  // namespace

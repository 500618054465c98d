#include "clsreports.h"

#include <gtest/gtest.h>

#include "errors.h"
#include "tblcheck.h"
#include "testutil.h"

namespace {

const char* const kSeven =
    "#Classes 2\n"
    "1 1 1 0.9\n2 1 1 0.8\n3 0 1 0.7\n4 1 1 0.6\n5 0 0 0.55\n6 1 0 0.7\n7 0 0 0.9\n";

TEST(Reports, GeneralStats) {
  TClsTbl T;
  T.ReadTxtBuf("x.txt", kSeven);
  std::vector<std::string> Memo;
  TStringsSink M(Memo);
  ShowGeneralStats(M, T);
  EXPECT_EQ(Memo, (std::vector<std::string>{"--------------------------", "Accuracy: 0.714285714285714",
                                            "Balanced Accuracy: 0.708333333333333"}));
}

TEST(Reports, PerClassReportPrintedOnceUntilReset) {
  TTempDir D;
  TClsTbl T;
  T.ReadTxtBuf("x.txt", kSeven);
  T.FSDFFlenme = D / "set1.sdf";
  const std::string Roc = D / "ROC1.csv";
  std::vector<std::string> Memo;
  TStringsSink M(Memo);
  T.FCurrE = 1;
  ShowCellsStats(M, T);
  EXPECT_EQ(Memo, (std::vector<std::string>{"--------------------------", "Recall(1)=0.75", "Precision(1)=0.75",
                                            "F-measure(1)=0.75", "MCC(1)=0.416666666666667", "ROC AUC(1)=0.75",
                                            "ROC Curve saved in file: " + Roc}));
  std::vector<std::string> Curve;
  T.ROC(1, Curve);
  EXPECT_EQ(ReadFile(Roc), JoinLf(Curve)) << "every line, the last included, ends with LF";
  EXPECT_EQ(T.ClsStat.FExpOld, 1);

  std::filesystem::remove(Roc);
  ShowCellsStats(M, T);
  EXPECT_EQ(Memo.size(), 7u) << "the same class again prints nothing";
  EXPECT_FALSE(std::filesystem::exists(Roc)) << "and writes no file";

  T.ClsStat.FExpOld = -1;  // what the window does when it clears the grid
  ShowCellsStats(M, T);
  EXPECT_EQ(Memo.size(), 14u);
  EXPECT_TRUE(std::filesystem::exists(Roc));

  // Not a class of the table, or nothing read: nothing printed.
  T.FCurrE = 2;
  ShowCellsStats(M, T);
  TClsTbl Empty;
  Empty.FCurrE = 0;
  ShowCellsStats(M, Empty);
  EXPECT_EQ(Memo.size(), 14u);
}

TEST(Reports, RocFileBesideTheStructureFile) {
  EXPECT_EQ(RocFileName("/data/set1.sdf", 1), "/data/ROC1.csv");
  EXPECT_EQ(RocFileName("set1.sdf", 0), "ROC0.csv");
  EXPECT_EQ(RocFileName("", 3), "ROC3.csv");
  EXPECT_EQ(VoteFileName("/a b/c/set.sdf"), "/a b/c/Vote.txt");
  EXPECT_EQ(FolderOf("/set.sdf"), "/");
}

TEST(Reports, RocFileThatCannotBeCreated) {
  TTempDir D;
  TClsTbl T;
  T.ReadTxtBuf("x.txt", kSeven);
  T.FSDFFlenme = D / "missing/set1.sdf";
  std::vector<std::string> Memo;
  TStringsSink M(Memo);
  T.FCurrE = 0;
  const std::string Msg = MessageOf<EFCreateError>([&] { ShowCellsStats(M, T); });
  EXPECT_NE(Msg.find(D / "missing/ROC0.csv"), std::string::npos) << Msg;
  EXPECT_EQ(Memo.size(), 7u) << "the report lines come before the failure";
  EXPECT_EQ(T.ClsStat.FExpOld, -1) << "so the next click tries again";

  // A target that cannot be replaced leaves no temporary file behind.
  std::filesystem::create_directory(D / "ROC0.csv");
  T.FSDFFlenme = D / "set1.sdf";
  EXPECT_NE(MessageOf<EFCreateError>([&] { ShowCellsStats(M, T); }), "");
  EXPECT_EQ(D.Names(), (std::vector<std::string>{"ROC0.csv"}));
}

// One compound, three models; each case ticks models and expects the vote line.
TEST(Reports, VoteEdgeCases) {
  const struct {
    const char* Record;
    std::vector<double> Weights;
    const char* Line;
    const char* Catches;
  } Cases[] = {
      {"1 0 0 1 2 0.8 0.8 0.5", {1, 1, 0}, "1 0 1 0.5", "a tie goes to the higher class"},
      {"1 0 0 1 1 0.9 0.6 0.5", {1, 1, 1}, "1 0 1 0.55", "1.1 against 0.9"},
      {"1 0 0 1 1 0.9 0.6 0.5", {0, 0, 0}, "1 0 2 0", "no model ticked: last class, confidence 0"},
      {"1 0 ? 1 1 0.9 0.6 0.5", {1, 0, 0}, "1 0 2 0", "a ticked \"?\" casts no vote"},
      {"1 2 1 0 2 0.7 0.6 0.5", {0, 1, 0}, "1 2 0 1", "one ticked model reproduces its prediction"},
      {"1 0 0 1 1 0.5 0.5 0.5", {1, 1, 1}, "1 0 1 0.66667", "five significant digits"},
      {"1 0 0 1 1 0.5 0.5 0.5", {1, 0.99, 2}, "1 0 1 0.5", "only weights of at least 1.0 tick a model"},
  };
  for (const auto& C : Cases) {
    TTempDir D;
    TClsTbl T;
    T.ReadTxtBuf("x.txt", std::string("#Classes 3\n#Predictions 3\n") + C.Record + "\n");
    T.FSDFFlenme = D / "s.sdf";
    for (int J = 0; J < 3; ++J) T.SetWeightVal(J, C.Weights[J]);
    std::vector<std::string> Memo;
    TStringsSink M(Memo);
    MajorityVote(M, T);
    EXPECT_EQ(ReadFile(D / "Vote.txt"), "#SDF " + (D / "s.sdf") + "\n#Classes 3\n#Predictions 1\n#Weights 1\n" +
                                            C.Line + "\n")
        << C.Catches;
  }
}

TEST(Reports, VoteFileReadsBackAndLeavesTheTable) {
  TTempDir D;
  TClsTbl T;
  T.ReadTxtBuf("x.txt",
               "#Classes 2\n#Predictions 3\n#Weights 0 0 0\n"
               "1 0 0 1 1 0.9 0.6 0.5\n2 1 1 1 ? 0.4 0.3 0.8\n3 1 0 0 0 0.2 0.2 0.2\n");
  T.SetLengthWeight(3);  // as the window does before the vote: every model ticked
  T.FSDFFlenme = D / "my set.sdf";
  ASSERT_TRUE(T.NextPred());
  ASSERT_TRUE(T.SetCurrM(1, 1));
  const int Pos = T.FCurrM;
  std::vector<std::string> Memo;
  TStringsSink M(Memo);
  MajorityVote(M, T);
  MajorityVote(M, T);  // a second run overwrites the same file
  const std::string Vote = D / "Vote.txt";
  EXPECT_EQ(Memo, (std::vector<std::string>{"*********Vote!*********",
                                            "Please check the results, opening the file: " + Vote,
                                            "*********Vote!*********",
                                            "Please check the results, opening the file: " + Vote}));
  EXPECT_EQ(T.PredID(), 1);
  EXPECT_EQ(T.FCurrM, Pos);
  EXPECT_EQ(T.Weights(), (TAofD{1, 1, 1}));

  TClsTbl Back;
  Back.ReadTxt(Vote);
  EXPECT_EQ(Back.FSDFFlenme, D / "my set.sdf") << "a path with blanks survives the round trip";
  EXPECT_EQ(Back.NPred(), 1);
  const struct {
    int ID, Pred;
    double Conf;
  } Expected[] = {{1, 1, 0.55}, {2, 1, 1}, {3, 0, 1}};
  for (const auto& E : Expected) {
    const TClsData* R = FindID(Back, E.ID);
    ASSERT_NE(R, nullptr);
    EXPECT_EQ(R->Preds[0], E.Pred) << E.ID;
    EXPECT_DOUBLE_EQ(R->Confidence[0], E.Conf) << E.ID;
  }

  // Without a structure file the vote lands in the working folder and still reads back.
  TClsTbl U;
  U.ReadTxtBuf("x.txt", "#Classes 2\n#Predictions 1\n1 0 1\n");
  const auto Cwd = std::filesystem::current_path();
  std::filesystem::current_path(D.Path());
  MajorityVote(M, U);
  EXPECT_EQ(Memo.back(), "Please check the results, opening the file: Vote.txt");
  EXPECT_NO_THROW(Back.ReadTxt("Vote.txt"));
  EXPECT_EQ(Back.FSDFFlenme, "");
  std::filesystem::current_path(Cwd);
}

TEST(Reports, VoteFailures) {
  TTempDir D;
  TClsTbl T;
  T.ReadTxtBuf("x.txt", "#Classes 2\n#Predictions 2\n1 0 1 0\n");
  T.FSDFFlenme = D / "nowhere/s.sdf";
  std::vector<std::string> Memo;
  TStringsSink M(Memo);
  const std::string Msg = MessageOf<EFCreateError>([&] { MajorityVote(M, T); });
  EXPECT_NE(Msg.find(D / "nowhere/Vote.txt"), std::string::npos) << Msg;
  EXPECT_EQ(Memo.size(), 2u) << "the two lines come before the failure";

  TClsTbl NoWeights;  // a table without "#Predictions" has no weight table
  NoWeights.ReadTxtBuf("x.txt", "#Classes 2\n1 0 1\n");
  EXPECT_EQ(MessageOf<EListError>([&] { MajorityVote(M, NoWeights); }), "List index (0) out of bounds");
}

}  // namespace

// The session as the window and the batch tool drive it, on the example table: the exact lines
// each sequence of clicks writes, what the cursor shows, and the files written.
#include "analysis_session.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testutil.h"

namespace {

using namespace results;

using DemoSession = ExamplesCopy;

// Model 1's matrix as start writes it, after the rule line and the file line. Accuracy is the
// diagonal over all: (6+5+3)/18 = 0.7778. The balanced figure, (6/7 + 5/6 + 3/5)/3 = 0.7635, fits
// columns being the experimental classes and rows the predictions.
const std::vector<std::string> kStart = {
    "_______________________________________________",
    "File: examples/demo.txt",
    "------",
    "      CONFUSION MATRIX",
    "       |      0      1      2",
    "-------+---------------------",
    "      0|      6      0      1",
    "      1|      1      5      1",
    "      2|      0      1      3",
    "--------------------------",
    "Accuracy: 0.777777777777778",
    "Balanced Accuracy: 0.763492063492063",
};
// What reportMatrix writes under model 2, with no rule or file line. Accuracy is (6+3+4)/18 =
// 0.7222.
const std::vector<std::string> kModel2 = {
    "------",
    "      CONFUSION MATRIX",
    "       |      0      1      2",
    "-------+---------------------",
    "      0|      6      2      0",
    "      1|      1      3      1",
    "      2|      0      1      4",
    "--------------------------",
    "Accuracy: 0.722222222222222",
    "Balanced Accuracy: 0.719047619047619",
};
// Under model 3 only 15 compounds are counted, so accuracy is (6+3+3)/15 = 0.8. Compound 2, for
// one, has no prediction under this model.
const std::vector<std::string> kModel3 = {
    "------",
    "      CONFUSION MATRIX",
    "       |      0      1      2",
    "-------+---------------------",
    "      0|      6      1      0",
    "      1|      0      3      2",
    "      2|      0      0      3",
    "--------------------------",
    "Accuracy: 0.8",
    "Balanced Accuracy: 0.783333333333333",
};
// Recall(1) = 5/6 from column 1 and precision(1) = 5/7 from row 1 of kStart. The F-measure is
// 2·(5/6)(5/7)/(5/6 + 5/7) = 50/65. The ROC file name carries the class number.
const std::vector<std::string> kModel1Class1 = {
    "--------------------------",     "Recall(1)=0.833333333333333",
    "Precision(1)=0.714285714285714", "F-measure(1)=0.769230769230769",
    "MCC(1)=0.644658371220304",  // matthews_corrcoef(y == 1, p == 1)
    "ROC AUC(1)=0.958333333333333",   "ROC Curve saved in file: examples/ROC1.csv",
};
// Recall(2) = 3/5 from column 2 and precision(2) = 3/4 from row 2 of kStart.
const std::vector<std::string> kModel1Class2 = {
    "--------------------------",
    "Recall(2)=0.6",
    "Precision(2)=0.75",
    "F-measure(2)=0.666666666666667",
    "MCC(2)=0.563544512512027",  // matthews_corrcoef(y == 2, p == 2)
    "ROC AUC(2)=0.953846153846154",
    "ROC Curve saved in file: examples/ROC2.csv",
};
// The same class under model 2: recall 3/6 from column 1 (2+3+1) and precision 3/5 from row 1
// (1+3+1).
const std::vector<std::string> kModel2Class1 = {
    "--------------------------",
    "Recall(1)=0.5",
    "Precision(1)=0.6",
    "F-measure(1)=0.545454545454545",
    "MCC(1)=0.350823207722812",
    "ROC AUC(1)=0.902777777777778",
    "ROC Curve saved in file: examples/ROC1.csv",
};
const std::vector<std::string> kVote = {
    "*********Vote!*********",
    "Please check the results, opening the file: examples/Vote.txt",
};

// Concatenates the parts in the order given, so an expected memo reads as the sequence of reports.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> Parts) {
  std::vector<std::string> All;
  for (const auto& P : Parts) All.insert(All.end(), P.begin(), P.end());
  return All;
}

// One user action; the lines it writes go to the memo.
struct Action {
  // Arg is the zero-based model index for Model and the class number for Class; the other kinds
  // ignore it.
  enum Kind { Start, Model, Matrix, Class, Forget, Vote13 } Kind;
  int Arg = 0;
};

// Each case runs its actions on a fresh session and memo, so the remembered class never carries
// over between cases.
TEST_F(DemoSession, LinesOfEachSequence) {
  const struct {
    const char* Name;
    std::vector<Action> Actions;
    std::vector<std::string> Lines;
  } Cases[] = {
      {"start", {{Action::Start}}, kStart},
      {"class report after start", {{Action::Start}, {Action::Class, 2}}, Join({kStart, kModel1Class2})},
      {"a class is reported once",
       {{Action::Start}, {Action::Class, 2}, {Action::Class, 2}},
       Join({kStart, kModel1Class2})},
      {"another class, then the first again",
       {{Action::Start}, {Action::Class, 2}, {Action::Class, 1}, {Action::Class, 2}},
       Join({kStart, kModel1Class2, kModel1Class1, kModel1Class2})},
      {"forgetting reports the same class again",
       {{Action::Start}, {Action::Class, 1}, {Action::Forget}, {Action::Class, 1}},
       Join({kStart, kModel1Class1, kModel1Class1})},
      {"a model switch reports the class again, with the new model's figures",
       {{Action::Start}, {Action::Class, 1}, {Action::Model, 1}, {Action::Matrix}, {Action::Class, 1}},
       Join({kStart, kModel1Class1, kModel2, kModel2Class1})},
      {"a switch that fails keeps the class reported",
       {{Action::Start}, {Action::Class, 1}, {Action::Model, 3}, {Action::Class, 1}},
       Join({kStart, kModel1Class1})},
      {"a new start reports the class again",
       {{Action::Start}, {Action::Class, 2}, {Action::Start}, {Action::Class, 2}},
       Join({kStart, kModel1Class2, kStart, kModel1Class2})},
      {"classes outside the table write nothing",
       {{Action::Start}, {Action::Class, 3}, {Action::Class, -1}},
       kStart},
      {"vote of models 1 and 3 under model 3",
       {{Action::Start}, {Action::Model, 2}, {Action::Matrix}, {Action::Vote13}},
       Join({kStart, kModel3, kVote})},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    AnalysisSession S;
    std::vector<std::string> Memo;
    StringsSink Sink(Memo);
    for (const Action& A : C.Actions) {
      switch (A.Kind) {
        case Action::Start:
          // A failed start would make every later expectation meaningless, so it stops the case.
          ASSERT_TRUE(S.start("examples/demo.txt", TableFormat::Tagged, std::nullopt, Sink));
          break;
        case Action::Model:
          // The return value is ignored: index 3 is past the three models and fails. A switch
          // writes nothing by itself; the matrix appears only after a Matrix action.
          S.selectModel(A.Arg);
          break;
        case Action::Matrix:
          S.reportMatrix(Sink);
          break;
        case Action::Class:
          // A class report is written unless it is the class last reported. Only the last class is
          // remembered, so 2, 1, 2 writes three reports while 2, 2 writes one. Class 3 and class
          // -1 write nothing.
          S.reportClass(A.Arg, Sink);
          break;
        case Action::Forget:
          // Clears the remembered class, so the next request for the same class writes again.
          S.forgetReportedClass();
          break;
        case Action::Vote13:
          // The ticks pick models 1 and 3 (indices 0 and 2). The memo gets kVote and Vote.txt is
          // written beside the table.
          S.vote({true, false, true}, Sink);
          break;
      }
    }
    EXPECT_EQ(Memo, C.Lines);
  }
}

// Checks file contents rather than memo lines: the ROC CSV of class 2, and the vote file after a
// switch to model 3.
TEST_F(DemoSession, WrittenFiles) {
  AnalysisSession S;
  std::vector<std::string> Memo;
  StringsSink Sink(Memo);
  S.start("examples/demo.txt", TableFormat::Tagged, std::nullopt, Sink);
  S.reportClass(2, Sink);
  EXPECT_EQ(ReadFile("examples/ROC2.csv"), JoinLf(rocCsvLines(S.rocCurve(2))));
  // One line per curve point plus one header line.
  EXPECT_EQ(rocCsvLines(S.rocCurve(2)).size(), S.rocCurve(2).points.size() + 1);
  S.selectModel(2);
  S.vote({true, false, true}, Sink);
  // Four '#' header lines, then one line of id, two class columns and a confidence per compound.
  // All 18 compounds are listed, grouped by experimental class.
  EXPECT_EQ(ReadFile("examples/Vote.txt"),
            "#SDF examples/demo.sdf\n#Classes 3\n#Predictions 1\n#Weights 1\n"
            "1 0 0 1\n5 0 0 1\n10 0 0 1\n4 0 0 1\n12 0 0 0.58779\n14 0 0 1\n9 0 0 1\n"
            "18 1 1 0.55639\n3 1 1 1\n11 1 1 1\n8 1 1 0.512\n2 1 1 1\n13 1 1 1\n"
            "6 2 2 0.57025\n17 2 1 0.51852\n15 2 2 1\n7 2 2 0.58273\n16 2 2 1\n");
}

TEST_F(DemoSession, StartWithoutReaderAndWithAStructureChoice) {
  AnalysisSession S;
  std::vector<std::string> Memo;
  StringsSink Sink(Memo);
  // With no format and no table open, start writes only the rule and file lines and returns false.
  EXPECT_FALSE(S.start("examples/demo.sdf", std::nullopt, std::nullopt, Sink))
      << "nothing open to show again";
  EXPECT_EQ(Memo, (std::vector<std::string>{kStart[0], "File: examples/demo.sdf"}));

  Memo.clear();
  // The third argument names a structure file that overrides the one the table names.
  ASSERT_TRUE(S.start("examples/demo.txt", TableFormat::Tagged, std::string("elsewhere/set.sdf"), Sink));
  EXPECT_EQ(S.structureFile(), "elsewhere/set.sdf") << "the user's choice wins over the table's";
  // That file is not there: the ROC and vote files go beside the table, not to its folder.
  EXPECT_EQ(S.rocFilePath(0), "examples/ROC0.csv");
  EXPECT_EQ(S.voteFilePath(), "examples/Vote.txt");

  // No reader takes the file: the table already open is shown again from its first compound.
  S.selectModel(1);
  // Moves the cursor away so the restart below can be seen to reset it.
  ASSERT_TRUE(S.selectCell(2, 2));
  Memo.clear();
  // No format is given and no reader takes a .md file. Start still succeeds, keeps model index 1,
  // and writes that model's matrix.
  ASSERT_TRUE(S.start("examples/notes.md", std::nullopt, std::nullopt, Sink));
  EXPECT_EQ(Memo, Join({{kStart[0], "File: examples/notes.md"}, kModel2}));
  EXPECT_EQ(S.currentModel(), 1);
  EXPECT_EQ(S.currentCell().experimental, 0);
  EXPECT_EQ(S.currentCell().predicted, 0);
  // Positions in a cell count from 1.
  EXPECT_EQ(S.positionInCell(), 1);

  // A read that fails throws after the two lines and leaves no table.
  Memo.clear();
  // FileOpenError comes only after the two header lines are written, and it closes the table that
  // was open.
  EXPECT_THROW(S.start("examples/absent.txt", TableFormat::Tagged, std::nullopt, Sink), FileOpenError);
  EXPECT_EQ(Memo, (std::vector<std::string>{kStart[0], "File: examples/absent.txt"}));
  EXPECT_FALSE(S.isOpen());
}

// Browsing a cell of model 1: compounds from least to most confident, the cursor's position,
// and the jump to a compound by its number.
TEST_F(DemoSession, CellBrowsingAndGoToCompound) {
  AnalysisSession S;
  S.open("examples/demo.txt", TableFormat::Tagged);
  EXPECT_EQ(S.structureFile(), "examples/demo.sdf");
  EXPECT_EQ(S.compoundCount(), 18);
  EXPECT_EQ(S.cellCount(0, 0), 6);
  // Predicted column 3, equal to the class count, holds compounds with no prediction; model 1 has
  // none.
  EXPECT_EQ(S.cellCount(1, 3), 0) << "model 1 predicts every compound";

  const struct {
    int Experimental, Predicted;
    std::vector<int> Ids;  // in browsing order
  } Cells[] = {
      {0, 0, {4, 1, 10, 5, 9, 14}}, {0, 2, {}}, {1, 1, {11, 18, 3, 13, 2}}, {2, 0, {17}}, {2, 1, {7}},
      {2, 2, {6, 15, 16}},
  };
  for (const auto& C : Cells) {
    SCOPED_TRACE(std::to_string(C.Experimental) + "," + std::to_string(C.Predicted));
    ASSERT_EQ(S.cellCount(C.Experimental, C.Predicted), static_cast<int>(C.Ids.size()));
    if (C.Ids.empty()) {
      // An empty cell cannot be selected.
      EXPECT_FALSE(S.selectCell(C.Experimental, C.Predicted));
      continue;
    }
    ASSERT_TRUE(S.selectCell(C.Experimental, C.Predicted));
    // Selecting a cell puts the cursor on its first compound, position 1; after k steps the
    // position is k + 1.
    std::vector<int> Seen{S.current().id};
    // nextInCell returns false at the cell's last compound.
    while (S.nextInCell()) {
      Seen.push_back(S.current().id);
      EXPECT_EQ(S.positionInCell(), static_cast<int>(Seen.size()));
    }
    EXPECT_EQ(Seen, C.Ids);
    for (int Id : C.Ids) {
      // Jumping by id also makes that compound's cell the current one.
      ASSERT_TRUE(S.goToCompound(Id));
      EXPECT_EQ(S.current().id, Id);
      EXPECT_EQ(S.current().experimental, C.Experimental);
      EXPECT_EQ(S.current().predicted, C.Predicted);
      EXPECT_EQ(S.currentCell().experimental, C.Experimental);
      EXPECT_EQ(S.currentCell().predicted, C.Predicted);
    }
  }
  // A position of the current cell moves the cursor there; one outside the cell changes nothing.
  ASSERT_TRUE(S.selectCell(1, 1));
  // moveInCell takes a position in the whole browsing order, not an offset within the cell.
  // Run.first + 2 is the third compound of cell (1,1), id 3.
  const CellRun Run = S.modelView().cell(1, 1);
  ASSERT_TRUE(S.moveInCell(Run.first + 2));
  EXPECT_EQ(S.current().id, 3);
  EXPECT_EQ(S.positionInCell(), 3);
  // The positions just before and after the run, -1, and one past the last compound are all
  // refused.
  for (int Outside : {Run.first - 1, Run.last + 1, -1, S.compoundCount()}) {
    EXPECT_FALSE(S.moveInCell(Outside)) << Outside;
    EXPECT_EQ(S.current().id, 3);
    EXPECT_EQ(S.currentCell().experimental, 1);
  }
  // Under model 3, compound 2 has no prediction: its cell is the "no prediction" column.
  ASSERT_TRUE(S.selectModel(2));
  ASSERT_TRUE(S.goToCompound(2));
  EXPECT_EQ(S.currentCell().predicted, S.classCount());
  EXPECT_EQ(S.current().confidence, 0.0);
  // Ids run from 1 to 18, so 19 is refused and the cursor stays on compound 2.
  EXPECT_FALSE(S.goToCompound(19));
  EXPECT_EQ(S.current().id, 2);
}

}  // namespace

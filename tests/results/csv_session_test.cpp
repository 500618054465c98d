// CSV/TSV tables through the session: the same reports as a tagged table when the labels are
// 0..n-1, labels in place of numbers otherwise, files in the table's folder, Vote.csv read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "analysis_session.h"
#include "class_labels.h"
#include "csv_table_reader.h"
#include "table_readers.h"
#include "testutil.h"

namespace {

using namespace results;

using CsvSession = ExamplesCopy;

// examples/demo.txt's data as a CSV table with the class numbers as labels.
std::string DemoAsCsv() {
  std::ifstream In("examples/demo.txt");
  std::string Line, Csv = "id,y_true,a_pred,b_pred,c_pred,a_proba,b_proba,c_proba\n";
  while (std::getline(In, Line)) {
    if (Line.empty() || Line[0] == '#') continue;
    std::istringstream F(Line);
    std::string Field, Row;
    while (F >> Field) Row += (Row.empty() ? "" : ",") + Field;
    Csv += Row + "\n";
  }
  return Csv;
}

// Start, every class, model 2 with class 2, a vote: the memo's lines.
std::vector<std::string> RunClicks(const std::string& Path, TableFormat Format) {
  std::vector<std::string> Memo;
  StringsSink Sink(Memo);
  AnalysisSession S;
  S.start(Path, Format, std::nullopt, Sink);
  for (int K = 0; K < 3; ++K) S.reportClass(K, Sink);
  S.selectModel(1);
  S.reportMatrix(Sink);
  S.reportClass(2, Sink);
  S.vote({true, false, true}, Sink);
  return Memo;
}

TEST_F(CsvSession, LabelsZeroToNMinusOneReportExactlyAsTheTaggedTable) {
  WriteFile("examples/plain.csv", DemoAsCsv());
  const std::vector<std::string> Tagged = RunClicks("examples/demo.txt", TableFormat::Tagged);
  const std::string TaggedRoc = ReadFile("examples/ROC2.csv");
  std::filesystem::remove("examples/ROC2.csv");
  std::vector<std::string> Csv = RunClicks("examples/plain.csv", TableFormat::Csv);
  ASSERT_EQ(Csv.size(), Tagged.size());
  EXPECT_EQ(Csv[1], "File: examples/plain.csv");
  EXPECT_EQ(Csv.back(), "Please check the results, opening the file: examples/Vote.csv");
  Csv[1] = Tagged[1];
  Csv.back() = Tagged.back();
  EXPECT_EQ(Csv, Tagged);
  // The same points, as a CSV file with a header: "fpr;tpr;threshold" becomes
  // "threshold,tpr,fpr".
  std::istringstream TaggedLines(TaggedRoc);
  std::string Line, Want = "threshold,sensitivity,one_minus_specificity\n";
  std::getline(TaggedLines, Line);
  while (std::getline(TaggedLines, Line)) {
    const auto A = Line.find(';'), B = Line.rfind(';');
    Want += Line.substr(B + 1) + "," + Line.substr(A + 1, B - A - 1) + "," + Line.substr(0, A) + "\n";
  }
  EXPECT_EQ(ReadFile("examples/ROC2.csv"), Want);

  // The vote rows carry the same values as the tagged vote file's.
  std::istringstream Txt(ReadFile("examples/Vote.txt")), VoteCsv(ReadFile("examples/Vote.csv"));
  std::string A, B;
  for (int K = 0; K < 4; ++K) std::getline(Txt, A);
  std::getline(VoteCsv, B);
  EXPECT_EQ(B, "id,experimental,vote,confidence");
  int Rows = 0;
  while (std::getline(Txt, A) && std::getline(VoteCsv, B)) {
    for (char& C : A)
      if (C == ' ') C = ',';
    EXPECT_EQ(B, A);
    ++Rows;
  }
  EXPECT_EQ(Rows, 18);
}

TEST_F(CsvSession, TextLabelsReplaceTheNumbers) {
  std::vector<std::string> Memo;
  StringsSink Sink(Memo);
  AnalysisSession S;
  ASSERT_TRUE(S.start("examples/demo.csv", TableFormat::Csv, std::nullopt, Sink));
  // Classes by bytes: high, low, medium.
  EXPECT_EQ(Memo, (std::vector<std::string>{
                      "_______________________________________________",
                      "File: examples/demo.csv",
                      "------",
                      "      CONFUSION MATRIX",
                      "       |   high    low medium",
                      "-------+---------------------",
                      "   high|      3      0      1",
                      "    low|      1      6      0",
                      " medium|      1      1      5",
                      "--------------------------",
                      "Accuracy: 0.777777777777778",
                      "Balanced Accuracy: 0.763492063492063",
                  }));
  EXPECT_EQ(S.table().modelNames, (std::vector<std::string>{"rf_pred", "svm_pred", "knn_pred"}));
  EXPECT_EQ(S.table().smiles.at(15), "Cn1cnc2c1c(=O)n(C)c(=O)n2C");
  EXPECT_EQ(S.findClass("medium"), 2);
  EXPECT_EQ(S.findClass("1"), 1) << "a number when no label matches";
  EXPECT_EQ(S.findClass("3"), std::nullopt);
  Memo.clear();
  S.reportClass(0, Sink);
  EXPECT_EQ(Memo.at(1), "Recall(high)=0.6");
  EXPECT_EQ(Memo.at(5), "ROC AUC(high)=0.953846153846154");
  EXPECT_EQ(Memo.at(6), "ROC Curve saved in file: examples/ROC0.csv");
  EXPECT_TRUE(std::filesystem::exists("examples/ROC0.csv"));
}

TEST_F(CsvSession, LongLabelsWidenEveryField) {
  WriteFile("t.tsv",
            "y_true\ty_pred\ncomplete_response\tstable\nstable\tstable\nstable\tcomplete_response\n");
  std::vector<std::string> Memo;
  StringsSink Sink(Memo);
  AnalysisSession S;
  S.start("t.tsv", TableFormat::Csv, std::nullopt, Sink);
  ASSERT_GE(Memo.size(), 8u);
  // W = 1 + 17.
  EXPECT_EQ(Memo[4], std::string(18, ' ') + "|" + " complete_response" + std::string(12, ' ') + "stable");
  EXPECT_EQ(Memo[5], std::string(18, '-') + "+" + std::string(36, '-'));
  EXPECT_EQ(Memo[6], " complete_response|" + std::string(17, ' ') + "0" + std::string(17, ' ') + "1");
  EXPECT_EQ(Memo[7],
            std::string(12, ' ') + "stable|" + std::string(17, ' ') + "1" + std::string(17, ' ') + "1");
  EXPECT_EQ(Memo[8], "--------------------------");
}

TEST_F(CsvSession, VoteCsvReadsBackAsATable) {
  std::vector<std::string> Memo;
  StringsSink Sink(Memo);
  AnalysisSession S;
  S.start("examples/demo.csv", TableFormat::Csv, std::nullopt, Sink);
  S.vote({true, true, true}, Sink);
  EXPECT_EQ(Memo.back(), "Please check the results, opening the file: examples/Vote.csv");
  const PredictionTable V = readCsvTable("examples/Vote.csv");
  ASSERT_EQ(V.compounds.size(), 18u);
  EXPECT_EQ(V.modelNames, (std::vector<std::string>{"vote"}));
  EXPECT_EQ(ReadFile("examples/Vote.csv").substr(0, 39), "id,experimental,vote,confidence,smiles\n");
  // Row k of the vote is the compound at browsing position k: same id, class and structure.
  for (int K = 0; K < 18; ++K) {
    const std::size_t I = static_cast<std::size_t>(S.modelView().compoundAt(K));
    EXPECT_EQ(V.ids[static_cast<std::size_t>(K)], S.table().ids[I]);
    EXPECT_EQ(V.smiles[static_cast<std::size_t>(K)], S.table().smiles[I]);
    EXPECT_EQ(classLabel(V, V.compounds[static_cast<std::size_t>(K)].experimental),
              classLabel(S.table(), S.table().compounds[I].experimental));
  }
}

TEST_F(CsvSession, RowsLeftOutAndGoToByIdText) {
  WriteFile("t.csv", "name,label,pred\nfoo,a,a\nbar,,b\nbaz,b,a\n,NA,a\n");
  std::vector<std::string> Memo;
  StringsSink Sink(Memo);
  AnalysisSession S;
  S.start("t.csv", TableFormat::Csv, std::nullopt, Sink);
  EXPECT_EQ(Memo.at(2), "Rows left out (no experimental class): 2, the first on line 3");
  EXPECT_EQ(Memo.at(3), "------");
  ASSERT_TRUE(S.goToCompound(std::string_view("baz")));
  EXPECT_EQ(S.currentIdText(), "baz");
  EXPECT_EQ(S.current().id, 3) << "the data row's number";
  ASSERT_TRUE(S.goToCompound(std::string_view("1"))) << "a row number when no id text matches";
  EXPECT_EQ(S.currentIdText(), "foo");
  EXPECT_FALSE(S.goToCompound(std::string_view("bar"))) << "a row left out";
  EXPECT_EQ(S.currentIdText(), "foo");
}

TEST_F(CsvSession, ColumnChoicesApplyToTheNextOpen) {
  WriteFile("t.csv", "a,b,c\n1,x,y\n2,y,y\n");
  AnalysisSession S;
  EXPECT_THROW(S.open("t.csv", TableFormat::Csv), CsvHeaderError);
  CsvColumns Cols;
  Cols.experimental = "b";
  Cols.predicted = {"3"};
  S.setCsvColumns(Cols);
  S.open("t.csv", TableFormat::Csv);
  EXPECT_EQ(S.compoundCount(), 2);
  EXPECT_EQ(S.classLabel(0), "x");
}

TEST_F(CsvSession, StructureFileNamedByATableIsAlsoLookedForInTheTablesFolder) {
  std::filesystem::create_directories("sub");
  WriteFile("sub/s.sdf", "");
  const struct {
    std::string Named;
    std::string Want;
  } Cases[] = {
      {"s.sdf", "sub/s.sdf"},                      // relative to the table's folder
      {"examples/demo.sdf", "examples/demo.sdf"},  // found from the working folder: kept
      {"elsewhere/s.sdf", "sub/s.sdf"},            // by its last part in the table's folder
      {"absent.sdf", "absent.sdf"},                // nowhere: as written
  };
  for (const auto& C : Cases) {
    WriteFile("sub/t.txt", "#SDF " + C.Named + "\n#Classes 2\n1 0 1\n");
    EXPECT_EQ(readTaggedTable("sub/t.txt").structureFile, C.Want) << C.Named;
    WriteFile("sub/w.out", "=== Predictions ===\nRelation:     " + C.Named +
                               "\n inst#,actual,predicted,error,prediction\n1,1:a,1:a,,1\n");
    EXPECT_EQ(readWekaListing("sub/w.out").structureFile, C.Want) << C.Named;
  }
  // A table named without a folder is in the working folder: the file is found there by its last part.
  WriteFile("s.sdf", "");
  WriteFile("t.txt", "#SDF elsewhere/s.sdf\n#Classes 2\n1 0 1\n");
  EXPECT_EQ(readTaggedTable("t.txt").structureFile, "s.sdf");
}

}  // namespace

namespace {

TEST_F(CsvSession, StartWritesTheNoticesBeforeTheMatrixOnlyToANoticesSink) {
  std::vector<std::string> Memo, Plain;
  StringsSink M(Memo), P(Plain);
  AnalysisSession S;
  S.start("examples/demo.txt", TableFormat::Tagged, std::nullopt, M, &M);
  ASSERT_GT(Memo.size(), 3u);
  EXPECT_EQ(Memo[1], "File: examples/demo.txt");
  EXPECT_EQ(Memo[2], "Compounds without a prediction (model 3): 3 of 18");
  EXPECT_EQ(Memo[3], "------");
  S.start("examples/demo.txt", TableFormat::Tagged, std::nullopt, P);
  std::vector<std::string> Without = Memo;
  Without.erase(Without.begin() + 2);
  EXPECT_EQ(Plain, Without) << "the report itself is unchanged";
}

TEST(SessionNotices, ReaderWarningsThenCompoundsWithoutAPredictionPerModel) {
  AnalysisSession S;
  S.openText("t.csv", "y_true,a_pred,b_pred\nActive,active,Active\nactive,,active\nx,x,\nx,,x\n",
             TableFormat::Csv);
  EXPECT_EQ(S.notices(),
            (std::vector<std::string>{"Warning: labels that differ only in case or surrounding blanks are "
                                      "different classes: \"Active\" and \"active\"",
                                      "Compounds without a prediction (model 1): 2 of 4",
                                      "Compounds without a prediction (model 2): 1 of 4"}));
  S.openText("t.csv", "y_true,y_pred\na,a\nb,a\n", TableFormat::Csv);
  EXPECT_TRUE(S.notices().empty());
}

}  // namespace

namespace {

// Three classes; model 1 gives probabilities, model 2 only predictions.
const char* kThreeClasses =
    "id,y_true,y_pred,proba_a,proba_b,proba_c,other_pred\n"
    "1,a,a,0.7,0.2,0.1,a\n"
    "2,a,b,0.4,0.5,0.1,a\n"
    "3,a,c,0.3,0.3,0.4,b\n"
    "4,b,a,0.5,0.4,0.1,b\n"
    "5,b,b,0.2,0.7,0.1,b\n"
    "6,c,a,0.35,0.05,0.6,c\n"
    "7,c,c,0.1,0.2,0.7,a\n";

std::vector<std::vector<std::int32_t>> Confusion(const AnalysisSession& S) { return S.confusion(); }

}  // namespace

TEST(SessionThreshold, ClassAgainstTheRestFollowsTheThresholdAndComesBackAsRead) {
  AnalysisSession S;
  S.openText("t.csv", kThreeClasses, TableFormat::Csv);
  const std::vector<std::vector<std::int32_t>> AsRead = {{1, 1, 1}, {1, 1, 0}, {1, 0, 1}};
  ASSERT_EQ(Confusion(S), AsRead);
  // a against the rest at 0.35: P(a) >= 0.35 for 1, 2 (a) and 4, 6 (rest); 3 (0.3) is a missed.
  ASSERT_TRUE(S.setThreshold(0, 0.35));
  EXPECT_EQ(S.classCount(), 2);
  EXPECT_EQ(S.table().classLabels, (std::vector<std::string>{"a", "rest"}));
  EXPECT_EQ(Confusion(S), (std::vector<std::vector<std::int32_t>>{{2, 1}, {2, 2}}));
  EXPECT_EQ(S.tableAsRead().classCount, 3);
  EXPECT_EQ(S.classAsRead(0), 0);
  EXPECT_EQ(S.classAsRead(1), -1);
  EXPECT_EQ(S.table().compounds[5].confidence[0], 0.35);  // P(a) of 6, predicted a
  EXPECT_EQ(S.table().compounds[4].confidence[0], 0.8);   // 1 - P(a) of 5, predicted rest
  // Only the threshold moves: 0.6 leaves compound 1 alone predicted a.
  ASSERT_TRUE(S.setThreshold(0, 0.6));
  EXPECT_EQ(Confusion(S), (std::vector<std::vector<std::int32_t>>{{1, 2}, {0, 4}}));
  EXPECT_EQ(*S.threshold(), 0.6);
  // The class report of the class keeps its ROC file number, the rest takes the one after.
  EXPECT_EQ(S.rocFilePath(0), "ROC0.csv");
  EXPECT_EQ(S.rocFilePath(1), "ROC3.csv");
  // Another class: c against the rest at 0.6: 6 and 7 (c); nothing else reaches 0.6.
  ASSERT_TRUE(S.setThreshold(2, 0.6));
  EXPECT_EQ(S.table().classLabels, (std::vector<std::string>{"c", "rest"}));
  EXPECT_EQ(S.classAsRead(0), 2);
  EXPECT_EQ(Confusion(S), (std::vector<std::vector<std::int32_t>>{{2, 0}, {0, 5}}));
  EXPECT_EQ(S.rocFilePath(0), "ROC2.csv");
  // The other model's predictions stand on the two classes too: c for 6 only.
  EXPECT_EQ(S.table().compounds[5].predicted[1], 0);
  EXPECT_EQ(S.table().compounds[6].predicted[1], 1);

  // No threshold: the table as read.
  ASSERT_TRUE(S.setThreshold(2, std::nullopt));
  EXPECT_EQ(S.classCount(), 3);
  EXPECT_FALSE(S.threshold());
  EXPECT_EQ(Confusion(S), AsRead);
  EXPECT_EQ(S.rocFilePath(1), "ROC1.csv");

  // A model switch ends it: model 2 on three classes as read, then model 1 as read.
  ASSERT_TRUE(S.setThreshold(0, 0.35));
  ASSERT_TRUE(S.selectModel(1));
  EXPECT_FALSE(S.threshold());
  EXPECT_EQ(S.classCount(), 3);
  EXPECT_EQ(Confusion(S), (std::vector<std::vector<std::int32_t>>{{2, 1, 0}, {0, 2, 0}, {1, 0, 1}}));
  // Model 2 gives no probabilities: refused, nothing changes.
  EXPECT_FALSE(S.setThreshold(0, 0.5));
  EXPECT_EQ(S.classCount(), 3);
  ASSERT_TRUE(S.selectModel(0));
  EXPECT_EQ(Confusion(S), AsRead);
  // A class outside the table as read is refused, under a threshold too.
  ASSERT_TRUE(S.setThreshold(1, 0.5));
  EXPECT_FALSE(S.setThreshold(3, 0.5));
  EXPECT_TRUE(S.setThreshold(2, 0.5));  // 2 is a class of the table as read, not of the 2 x 2
}

// quillmark-report as a user runs it: what it prints, which files it writes, how it ends.
// Expected numbers are worked out by hand from the fixtures (or taken from the worked
// examples the reports are known to reproduce), never copied from the tool's own output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "toolrunner.h"

#ifdef QM_REPORT_DRAW
#include <QImage>
#endif

namespace {

using Lines = std::vector<std::string>;

// The 47-character underscore rule opens every Start output, ahead of the "File:" line. The
// 26-character dash rule closes each confusion matrix and opens each class report, as the expected
// lines below show.
const std::string Rule47(47, '_');
const std::string Rule26(26, '-');

// A is taken by value, so the caller's list stays as it was; B is appended to the copy, which is
// returned. Expected output is built this way as the Start lines followed by model or class
// blocks.
Lines Concat(Lines A, const Lines& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

// A molfile record of the SD layout: atoms (x, y, symbol, charge code), bonds (a, b, type, stereo).
struct AtomSpec {
  // X and Y go into the record's x and y columns; Record always writes z as 0.0.
  double X, Y;
  const char* Sym;
  // Written into the atom line's charge-code column; 0 unless a fixture sets it.
  int Charge = 0;
};
struct BondSpec {
  // A and B are 1-based atom numbers in the order of the atom list, so Ethane's {1, 2, 1} joins
  // its two carbons. Type and Stereo fill the bond line's type and stereo columns; Stereo defaults
  // to 0.
  int A, B, Type, Stereo = 0;
};
// Builds one SD record as text: a name line, a program line, a blank comment line, the counts
// line, one line per atom and per bond, then "M  END" and "$$$$". Because each record ends in its
// own terminator, records can be joined by plain string addition into a multi-record file, as
// set.sdf and many.sdf are.
std::string Record(const std::string& Name, const std::vector<AtomSpec>& Atoms,
                   const std::vector<BondSpec>& Bonds) {
  // snprintf cuts a line that would be too long instead of writing past Buf. At these field widths
  // the atom line is 70 characters with its newline: 30 + 4 + 5 + 30 + 1.
  char Buf[128];
  std::string S = Name + "\n  fixture\n\n";
  // Counts line with the atom and bond numbers in 3-wide fields. For Ethane it begins "  2  1".
  // %zu matches the size_t that size() returns.
  std::snprintf(Buf, sizeof Buf, "%3zu%3zu  0  0  0  0  0  0  0  0999 V2000\n", Atoms.size(), Bonds.size());
  S += Buf;
  for (const AtomSpec& A : Atoms) {
    // Atom line: x, y and z in 10.4 fields, the symbol left-justified in 3 columns, a fixed 0,
    // then the charge code in 3 columns.
    std::snprintf(Buf, sizeof Buf, "%10.4f%10.4f%10.4f %-3s 0%3d  0  0  0  0  0  0  0  0  0  0\n", A.X, A.Y,
                  0.0, A.Sym, A.Charge);
    S += Buf;
  }
  for (const BondSpec& B : Bonds) {
    // Bond line: both atom numbers, the bond type and the stereo value in 3-wide fields, then
    // three zero fields.
    std::snprintf(Buf, sizeof Buf, "%3d%3d%3d%3d  0  0  0\n", B.A, B.B, B.Type, B.Stereo);
    S += Buf;
  }
  // "M  END" closes the record's property block, and "$$$$" ends the record within the file.
  return S + "M  END\n$$$$\n";
}

// Two carbons 1.5 apart joined by a single bond. The formula test expects "C2H6 30.069" for it: 2
// × 12.011 + 6 × 1.0079 = 30.0694.
const std::string Ethane = Record("ethane", {{0, 0, "C"}, {1.5, 0, "C"}}, {{1, 2, 1}});
// A lone oxygen with no bonds. The expected formula line is "OH2 18.015": 15.9994 + 2 × 1.0079 =
// 18.0152.
const std::string Water = Record("water", {{0, 0, "O"}}, {});
// The counts line begins "abc" where the atom count should stand, so the reader rejects the
// record. Both the formula test and the draw tests expect "Read quantity; error: Mol. no. 2" when
// this record comes second.
const std::string Unreadable = "broken\n  fixture\n\nabc  0  0  0  0  0  0  0  0  0999 V2000\nM  END\n$$$$\n";

// Every test gets a fresh ToolScratchDir.
class ReportTool : public ::testing::Test {
protected:
  ToolScratchDir Dir;
  // The tool runs with the scratch folder as its working folder. Relative arguments resolve there,
  // and so do relative file names in the expected output, such as "ROC1.csv" and "Vote.txt".
  ToolResult Run(const Lines& Args) { return RunTool(Args, Dir.Path()); }
};

// ---------------------------------------------------------------------------------------------
// Start, model switch, on the example data
// ---------------------------------------------------------------------------------------------

// Model 1 of examples/demo.txt: class 0 has 6 right and 1 taken for class 1; class 1 has 5 right
// and 1 taken for class 2; class 2 has 3 right, 1 taken for class 0 and 1 for class 1.
const Lines DemoModel1 = {"------",
                          "      CONFUSION MATRIX",
                          "       |      0      1      2",
                          "-------+---------------------",
                          "      0|      6      0      1",
                          "      1|      1      5      1",
                          "      2|      0      1      3",
                          Rule26,
                          "Accuracy: 0.777777777777778",            // 14/18
                          "Balanced Accuracy: 0.763492063492063"};  // (6/7 + 5/6 + 3/5) / 3

// Model 3 gives no prediction ("?") for compounds 2, 9 and 13, which count nowhere.
const Lines DemoModel3 = {"------",
                          "      CONFUSION MATRIX",
                          "       |      0      1      2",
                          "-------+---------------------",
                          "      0|      6      1      0",
                          "      1|      0      3      2",
                          "      2|      0      0      3",
                          Rule26,
                          "Accuracy: 0.8",                          // 12/15
                          "Balanced Accuracy: 0.783333333333333"};  // (1 + 3/4 + 3/5) / 3

// Both formats of the example table, the tagged .txt and the .out listing, must print the same
// model 1 block. SCOPED_TRACE names the format that failed.
TEST_F(ReportTool, StartPrintsRuleFileMatrixAndAccuraciesOfTheFirstModel) {
  // Copies the examples folder into the scratch folder; every "examples/..." path below refers to
  // that copy.
  Dir.CopyExamples();
  for (const std::string& Table : {std::string("examples/demo.txt"), std::string("examples/demo.out")}) {
    SCOPED_TRACE(Table);
    const ToolResult R = Run({Table});
    // Status stays 0 even though a notice reaches standard error; the notice does not make the run
    // fail.
    EXPECT_EQ(R.Status, 0);
    // Model 3 of the tagged table leaves 3 compounds without a prediction; the listing has no model 3.
    EXPECT_EQ(R.Err,
              Table == "examples/demo.txt" ? "Compounds without a prediction (model 3): 3 of 18\n" : "");
    // The Weka listing holds model 1 of the tagged table.
    EXPECT_EQ(R.OutLines(), Concat({Rule47, "File: " + Table}, DemoModel1));
  }
  // Start alone writes no file beside the structures.
  EXPECT_FALSE(Dir.Exists("examples/Vote.txt"));
  // A ROC curve appears only with --class and a vote file only with --vote, so neither may exist
  // after a plain Start.
  EXPECT_FALSE(Dir.Exists("examples/ROC0.csv"));
}

// The model 1 block that Start prints comes first, then model 3's block, with no second rule and
// no second "File:" line.
TEST_F(ReportTool, ModelSwitchAppendsTheNewModelWithoutBanner) {
  Dir.CopyExamples();
  // Options may come before the table name.
  const ToolResult R = Run({"--model", "3", "examples/demo.txt"});
  EXPECT_EQ(R.Status, 0);
  EXPECT_EQ(R.OutLines(), Concat(Concat({Rule47, "File: examples/demo.txt"}, DemoModel1), DemoModel3));
}

// ---------------------------------------------------------------------------------------------
// Per-class report and ROC file
// ---------------------------------------------------------------------------------------------

// Seven compounds, one model: (class, prediction, confidence). For class 1 the ranked scores are
// 0.9, 0.8, 0.7, 0.6, -0.55, -0.7, -0.9 and the area under the curve is 0.75.
const std::string RocTable =
    "#Classes 2\n#Predictions 1\n"
    "1 1 1 0.9\n2 1 1 0.8\n3 0 1 0.7\n4 1 1 0.6\n5 0 0 0.55\n6 1 0 0.7\n7 0 0 0.9\n";
// One point per compound, taken in the ranked order. Four positives (compounds 1, 2, 4 and 6) step
// selectivity by 0.25, and three negatives (3, 5 and 7) step 1-specificity by 1/3. For example,
// compound 3, a negative at 0.7, moves the curve from (0, 0.5) to (0.333…, 0.5).
const std::string RocCurve1 =
    "\"1-Specificity\";\"Selectivity\";\"Threshold\"\n"
    "0;0;0.9\n0;0.25;0.9\n0;0.5;0.8\n0.333333333333333;0.5;0.7\n0.333333333333333;0.75;0.6\n"
    "0.666666666666667;0.75;-0.55\n0.666666666666667;1;-0.7\n1;1;-0.9\n";
// TP 3, TN 2, FP 1, FN 1.
Lines Class1Report(const std::string& RocFile) {
  // Recall and precision are 3/4, and so is the F-measure. MCC = (3·2 − 1·1) / √(4·4·3·3) = 5/12.
  // The AUC counts, for each negative, the positives ranked above it: (2 + 3 + 4) / 12 = 0.75.
  return {Rule26,
          "Recall(1)=0.75",
          "Precision(1)=0.75",
          "F-measure(1)=0.75",
          "MCC(1)=0.416666666666667",
          "ROC AUC(1)=0.75",
          "ROC Curve saved in file: " + RocFile};
}
// Rows are the true class and columns the prediction. Class 0 has compounds 5 and 7 right and 3
// taken for class 1; class 1 has 1, 2 and 4 right and 6 taken for class 0. Accuracy is 5/7, and
// balanced accuracy is (2/3 + 3/4) / 2.
const Lines RocStart = {Rule47,
                        "File: roc.txt",
                        "------",
                        "      CONFUSION MATRIX",
                        "       |      0      1",
                        "-------+--------------",
                        "      0|      2      1",
                        "      1|      1      3",
                        Rule26,
                        "Accuracy: 0.714285714285714",
                        "Balanced Accuracy: 0.708333333333333"};

// With no structure file named anywhere, the curve goes into the working folder as "ROC" followed
// by the class number and ".csv".
TEST_F(ReportTool, ClassReportPrintsMeasuresAndWritesTheCurveInTheWorkingFolder) {
  Dir.Write("roc.txt", RocTable);
  const ToolResult R = Run({"roc.txt", "--class", "1"});
  EXPECT_EQ(R.Status, 0);
  EXPECT_EQ(R.Err, "");
  EXPECT_EQ(R.OutLines(), Concat(RocStart, Class1Report("ROC1.csv")));
  EXPECT_EQ(Dir.Read("ROC1.csv"), RocCurve1);
}

// A class report prints again only after a report of another class.
TEST_F(ReportTool, ClassReportsRunInTheOrderGivenAndRepeatOnlyAfterAnotherClass) {
  Dir.Write("roc.txt", RocTable);
  struct Case {
    Lines Classes;
    // "all" expands to each class in order, so "1", "all" runs 1, 0, 1. Class 1 prints again
    // because class 0 comes between the two 1s.
    Lines Printed;  // classes whose report appears, in order
  } Cases[] = {
      {{"1", "1"}, {"1"}},                 // a second click on the same header prints nothing
      {{"1", "0", "1"}, {"1", "0", "1"}},  // another class in between lets it print again
      {{"all"}, {"0", "1"}},
      {{"1", "all"}, {"1", "0", "1"}},
  };
  for (const Case& C : Cases) {
    Lines Args{"roc.txt"};
    // Each class gets its own --class option, in the case's order.
    for (const auto& K : C.Classes) Args.insert(Args.end(), {"--class", K});
    const ToolResult R = Run(Args);
    ASSERT_EQ(R.Status, 0) << R.Err;
    Lines Printed;
    for (const auto& L : R.OutLines())
      if (L.rfind("Recall(", 0) == 0) Printed.push_back(L.substr(7, L.find(')') - 7));
    // The size of the class list is streamed only to tell the cases apart in a failure message.
    EXPECT_EQ(Printed, C.Printed) << C.Classes.size();
  }
}

// The curve goes into the folder of the structure file: --sdf first, then the table's "#SDF" line.
// When that file does not exist, the curve goes into the table's own folder.
TEST_F(ReportTool, CurveGoesBesideTheStructureFileTheOptionOrTableNames) {
  Dir.Write("roc.txt", RocTable);
  Dir.Write("tagged.txt", "#SDF sets/own.sdf\n" + RocTable);
  // The "#SDF" path points to a file that is never written, so this table falls back to its own
  // folder.
  Dir.Write("gone.txt", "#SDF ../elsewhere/x.sdf\n" + RocTable);
  // The content of the structure files does not matter here, only that they exist.
  Dir.Write("sets/own.sdf", "\n");
  Dir.Write("other/x.sdf", "\n");
  Dir.Write("tables/roc.txt", RocTable);
  struct Case {
    Lines Args;
    std::string File;
  } Cases[] = {
      {{"tagged.txt", "--class", "1"}, "sets/ROC1.csv"},                           // the table's "#SDF"
      {{"tagged.txt", "--sdf", "other/x.sdf", "--class", "1"}, "other/ROC1.csv"},  // --sdf wins
      {{"roc.txt", "--sdf", "other/x.sdf", "--class", "1"}, "other/ROC1.csv"},
      // A structure file that is not there sends nothing elsewhere: the table's folder.
      {{"gone.txt", "--class", "1"}, "ROC1.csv"},
      {{"tables/roc.txt", "--sdf", "other/missing.sdf", "--class", "1"}, "tables/ROC1.csv"},
  };
  for (const Case& C : Cases) {
    const ToolResult R = Run(C.Args);
    EXPECT_EQ(R.Status, 0) << R.Err;
    ASSERT_FALSE(R.OutLines().empty());
    EXPECT_EQ(R.OutLines().back(), "ROC Curve saved in file: " + C.File);
    EXPECT_EQ(Dir.Read(C.File), RocCurve1) << C.File;
    // Each case removes the curve it wrote, so a later case can pass its Read only on a file it
    // wrote itself.
    std::filesystem::remove(Dir.Path() / C.File);
  }
}

// Over the 3 example classes, "--class all" must save one curve per class, in class order, and
// "--vote all" must end the output.
TEST_F(ReportTool, ClassAllOverTheExamplesWritesOneCurvePerClassAndTheVote) {
  Dir.CopyExamples();
  const ToolResult R = Run({"examples/demo.txt", "--class", "all", "--vote", "all"});
  EXPECT_EQ(R.Status, 0) << R.Err;
  Lines Saved;
  for (const auto& L : R.OutLines())
    if (L.rfind("ROC Curve saved in file: ", 0) == 0) Saved.push_back(L);
  EXPECT_EQ(Saved,
            (Lines{"ROC Curve saved in file: examples/ROC0.csv", "ROC Curve saved in file: examples/ROC1.csv",
                   "ROC Curve saved in file: examples/ROC2.csv"}));
  for (const char* F : {"examples/ROC0.csv", "examples/ROC1.csv", "examples/ROC2.csv"}) {
    const Lines Curve = SplitLines(Dir.Read(F));
    // A curve holds at least its header and two points.
    ASSERT_GE(Curve.size(), 3u) << F;
    EXPECT_EQ(Curve.front(), "\"1-Specificity\";\"Selectivity\";\"Threshold\"");
    // The last point must start "1;1;": once every compound has been counted, both rates reach 1.
    EXPECT_EQ(Curve.back().rfind("1;1;", 0), 0u) << F;
  }
  const Lines Out = R.OutLines();
  ASSERT_GE(Out.size(), 2u);
  // The vote banner and the line naming the file are the last two lines of the output.
  EXPECT_EQ(Out[Out.size() - 2], "*********Vote!*********");
  EXPECT_EQ(Out.back(), "Please check the results, opening the file: examples/Vote.txt");
  // 4 header lines (#SDF, #Classes, #Predictions and #Weights, as VoteHead shows), then one record
  // for each of the 18 compounds.
  EXPECT_EQ(SplitLines(Dir.Read("examples/Vote.txt")).size(), 4u + 18u);
}

// A folder named ROC1.csv stands where the curve must go. The report lines still print in full;
// only then does the run end with status 1 and the system's message.
TEST_F(ReportTool, UnwritableCurveIsAFileErrorAfterTheReportLines) {
  Dir.Write("roc.txt", RocTable);
  // Writing a file inside "ROC1.csv" creates it as a folder.
  Dir.Write("ROC1.csv/inside", "a folder stands where the file would go");
  const ToolResult R = Run({"roc.txt", "--class", "1"});
  EXPECT_EQ(R.Status, 1);
  EXPECT_EQ(R.OutLines(), Concat(RocStart, Class1Report("ROC1.csv")));
  EXPECT_EQ(R.Err, "Unable to create file \"ROC1.csv\": Is a directory\n");
}

// ---------------------------------------------------------------------------------------------
// Vote
// ---------------------------------------------------------------------------------------------

// Three models, two classes; the "#Weights" line never reaches the vote.
const std::string VoteTable =
    "#SDF vote.sdf\n#Classes 2\n#Predictions 3\n#Weights 1 1 0.5\n"
    "1 0 0 1 1 0.9 0.6 0.5\n"  // all: 0 has 0.9, 1 has 1.1 -> 1, 1.1/2.0
    "2 1 0 1 ? 0.8 0.8 0.3\n"  // all: a tie at 0.8 goes to the higher class
    "3 1 1 1 1 0.7 0.2 0.1\n";
// Vote.txt keeps the table's "#SDF" and class count. It names one prediction with weight 1,
// because the consensus is a single column. Each record is id, true class, voted class and
// confidence.
const std::string VoteHead = "#SDF vote.sdf\n#Classes 2\n#Predictions 1\n#Weights 1\n";

// In the case "all", row 1 gives class 0 a total of 0.9 and class 1 a total of 0.6 + 0.5 = 1.1;
// class 1 wins with 1.1 / 2.0 = 0.55. Had the 0.5 weight been applied, the confidence would be
// 0.85 / 1.75 instead.
TEST_F(ReportTool, VoteWritesTheConsensusOfTheListedModels) {
  Dir.Write("vote.txt", VoteTable);
  struct Case {
    Lines Args;
    // Row 2 under "all" ties at 0.8 per class and goes to class 1 with 0.8 / 1.6 = 0.5. Under "2",
    // each record keeps model 2's prediction, with 0.6 / 0.6 = 1 and the like.
    std::string Body;  // records in the current model's order
  } Cases[] = {
      {{"--vote", "all"}, "1 0 1 0.55\n2 1 1 0.5\n3 1 1 1\n"},
      {{"--vote", "2"}, "1 0 1 1\n2 1 1 1\n3 1 1 1\n"},
      {{"--vote", "1,3"}, "1 0 0 0.64286\n2 1 0 1\n3 1 1 1\n"},  // 0.9 / 1.4; "?" casts no vote
      {{"--vote", "none"}, "1 0 1 0\n2 1 1 0\n3 1 1 0\n"},       // no votes: last class, 0
      // After a switch to model 2 the records follow its order: compound 3 (0.2) before 2 (0.8).
      {{"--model", "2", "--vote", "all"}, "1 0 1 0.55\n3 1 1 1\n2 1 1 0.5\n"},
  };
  for (const Case& C : Cases) {
    Lines Args{"vote.txt"};
    // The table name comes first, then the case's options.
    Args.insert(Args.end(), C.Args.begin(), C.Args.end());
    const ToolResult R = Run(Args);
    EXPECT_EQ(R.Status, 0) << R.Err;
    const Lines Out = R.OutLines();
    ASSERT_GE(Out.size(), 2u);
    EXPECT_EQ(Out[Out.size() - 2], "*********Vote!*********");
    EXPECT_EQ(Out.back(), "Please check the results, opening the file: Vote.txt");
    // C.Args[1] holds the option's value and tells the cases apart in the failure message.
    EXPECT_EQ(Dir.Read("Vote.txt"), VoteHead + C.Body) << C.Args[1];
  }
}

// The single-model example table has no confidences and no "#Weights" line.
TEST_F(ReportTool, VoteOnAOneModelTableWithoutWeightsUsesThatModel) {
  Dir.CopyExamples();
  const ToolResult R = Run({"examples/demo-single.txt", "--vote", "all"});
  EXPECT_EQ(R.Status, 0) << R.Err;
  // The Vote.txt header takes the structure file from the table and gives the one model weight 1.
  Lines Vote = SplitLines(Dir.Read("examples/Vote.txt"));
  ASSERT_EQ(Vote.size(), 4u + 18u);
  EXPECT_EQ(Lines(Vote.begin(), Vote.begin() + 4),
            (Lines{"#SDF examples/demo.sdf", "#Classes 3", "#Predictions 1", "#Weights 1"}));
  // Without confidences every compound keeps its own prediction with confidence 1.
  Lines Table = SplitLines(Dir.Read("examples/demo-single.txt"));
  Lines Expected;
  // Starting at 2 skips the table's two leading lines. Each remaining line, with its tabs turned
  // into spaces and " 1" appended, must appear as a vote record.
  for (std::size_t I = 2; I < Table.size(); ++I) {
    std::string L = Table[I];
    std::replace(L.begin(), L.end(), '\t', ' ');
    Expected.push_back(L + " 1");
  }
  Lines Got(Vote.begin() + 4, Vote.end());
  // Both lists are sorted before comparing, since the records follow the current model's order
  // rather than the order of the table file.
  std::sort(Got.begin(), Got.end());
  std::sort(Expected.begin(), Expected.end());
  EXPECT_EQ(Got, Expected);
}

// ---------------------------------------------------------------------------------------------
// Errors and usage
// ---------------------------------------------------------------------------------------------

TEST_F(ReportTool, ReaderErrorsEndWithStatus1AndTheMessageOnStandardError) {
  // The third line starts with "x" where an integer compound id must stand.
  Dir.Write("bad-id.txt", "#Classes 2\n#Predictions 1\nx 0 1\n");
  // A listing without the header lines its reader needs; the reader fails with an index error.
  Dir.Write("no-header.out", "Relation: a.sdf\n1,1:a,1:a,,0.5\n");
  struct Case {
    std::string Table;
    std::string ErrStart;
  } Cases[] = {
      {"missing.txt", "Unable to open file \"missing.txt\""},
      {"bad-id.txt", "File \"bad-id.txt\", line 3: \"x\" is an invalid integer"},
      {"no-header.out", "File \"no-header.out\", line 3: List index (0) out of bounds"},
  };
  for (const Case& C : Cases) {
    // --class and --vote are both given, so the checks below show that neither runs after a read
    // fails.
    const ToolResult R = Run({C.Table, "--class", "0", "--vote", "all"});
    EXPECT_EQ(R.Status, 1) << C.Table;
    // The memo keeps the two lines written before the read.
    EXPECT_EQ(R.OutLines(), (Lines{Rule47, "File: " + C.Table})) << C.Table;
    EXPECT_EQ(R.Err.rfind(C.ErrStart, 0), 0u) << R.Err;
    // The message is a single line.
    EXPECT_EQ(SplitLines(R.Err).size(), 1u) << R.Err;
  }
  // A failed read writes no vote file.
  EXPECT_FALSE(Dir.Exists("Vote.txt"));
}

TEST_F(ReportTool, TablesThatGiveNoMeasuresOrAreMisnamedAreRefusedWithStatus1) {
  // y_pred holds fractional values, which the tool calls probabilities.
  Dir.Write("proba.csv", "y_true,y_pred\n0,0.9\n1,0.2\n1,0.4\n");
  // The prediction labels "active" and "inactive" match neither truth label, 0 or 1.
  Dir.Write("codes.csv", "y_true,y_pred\n0,active\n1,inactive\n");
  // Only a header and no rows.
  Dir.Write("empty.csv", "id,y_true,y_pred\n");
  // There is no "y_true" column, so the truth column has to be chosen.
  Dir.Write("truth.csv", "id,truth,y_pred\n1,a,a\n");
  // Tab-separated content under a .txt name.
  Dir.Write("tabs.txt", "id\ty_true\ty_pred\n1\ta\ta\n");
  // An SD record saved under a .txt name is recognised as structures.
  Dir.Write("record.txt",
            "x\n  RDKit          2D\n\n  0  0  0  0  0  0  0  0  0  0999 V2000\nM  END\n$$$$\n");
  const struct {
    const char* Table;
    const char* Says;
  } Cases[] = {
      {"proba.csv", "\"proba.csv\": the prediction column \"y_pred\" holds probabilities"},
      {"codes.csv", "\"codes.csv\": no label of the prediction column \"y_pred\""},
      {"empty.csv", "\"empty.csv\": no data rows below the header"},
      {"truth.csv", "choose it with --exp COL, or in the window's column dialog"},
      {"tabs.txt", "\"tabs.txt\": looks like a tab-separated table: name it .tsv"},
      {"record.txt", "\"record.txt\": this is a structure file: choose it in the structure box"},
  };
  for (const auto& C : Cases)
    for (const Lines& Args : {Lines{C.Table, "--class", "0"}, Lines{C.Table, "--stats"}}) {
      const ToolResult R = Run(Args);
      EXPECT_EQ(R.Status, 1) << C.Table;
      EXPECT_NE(R.Err.find(C.Says), std::string::npos) << R.Err;
      EXPECT_EQ(SplitLines(R.Err).size(), 1u) << R.Err;
    }
  // An empty file with the .sdf extension, given as TABLE, gets the structure-file message through
  // ExpectUsageError, unlike the tables above, which end with status 1.
  Dir.Write("s.sdf", "");
  ExpectUsageError(Run({"s.sdf"}), {"s.sdf"},
                   "\"s.sdf\": this is a structure file: choose it in the structure box");
}

TEST_F(ReportTool, CompoundsWithoutAPredictionAreCountedOnStandardErrorOnly) {
  // Model a misses row 2, so 1 of 4. Model b misses rows 1 and 2 (both blank) and row 4 ("NA"), so
  // 3 of 4. Blank and "NA" both count as no prediction.
  Dir.Write("t.csv", "id,y_true,a_pred,b_pred\n1,0,0,\n2,1,,\n3,1,1,1\n4,0,1,NA\n");
  const ToolResult R = Run({"t.csv"});
  EXPECT_EQ(R.Status, 0) << R.Err;
  EXPECT_EQ(
      R.Err,
      "Compounds without a prediction (model 1): 1 of 4\nCompounds without a prediction (model 2): 3 of 4\n");
  // The counts reach standard error only and never the report.
  EXPECT_EQ(R.Out.find("without a prediction"), std::string::npos);
  // --stats prints the same notices.
  EXPECT_EQ(Run({"t.csv", "--stats"}).Err, R.Err);
}

TEST_F(ReportTool, UsageErrorsEndWithStatus2AndAShortUsage) {
  Dir.Write("t.txt", RocTable);
  // Each case gives the arguments and a piece of the message. "--class low" is refused because a
  // label needs a CSV/TSV table, and "t.Txt" because extensions are compared case by case.
  struct Case {
    Lines Args;
    std::string Says;
  } Cases[] = {
      {{}, "TABLE missing"},
      {{"t.dat"}, "TABLE must end in"},
      {{"t.txt", "--pred", "2"}, "need a CSV/TSV TABLE"},
      {{"t.csv", "--pred", "2", "--conf", "3,4"}, "one confidence column per --pred column"},
      {{"--class", "low", "t.txt"}, "--class"},  // a label needs a CSV/TSV table
      {{"t.Txt"}, "TABLE must end in"},          // the extension is compared exactly
      {{"t.txt", "u.txt"}, "more than one TABLE"},
      {{"t.txt", "--model", "0"}, "--model"},
      {{"t.txt", "--model"}, "missing value"},
      {{"t.txt", "--model", "2", "--model", "1"}, "given twice"},
      {{"t.txt", "--class", "-1"}, "--class"},
      {{"t.txt", "--vote", "1,,2"}, "--vote"},
      {{"t.txt", "--frobnicate"}, "unknown option --frobnicate"},
      {{"--sdf", "x.sdf"}, "without TABLE"},
      {{"--sdf", "x.sdf", "--formulas", "--class", "0"}, "need a TABLE"},
      {{"t.txt", "--draw", "1"}, "--draw needs"},
      {{"t.txt", "--image", "x.png"}, "go with --draw"},
      {{"t.txt", "--draw", "1", "--image", "x.jpg"}, ".png or .svg"},
      {{"t.txt", "--draw", "1", "--image", "x.png", "--ops"}, "give --image or --ops"},
      {{"t.txt", "--draw", "1", "--ops", "--size", "0x10"}, "--size"},
      {{"t.txt", "--plot", "roc", "--ops"}, "--plot needs exactly one --class C"},
      {{"t.txt", "--plot", "roc", "--class", "all", "--ops"}, "--plot needs exactly one --class C"},
      {{"t.txt", "--plot", "roc", "--class", "0", "--class", "1", "--ops"}, "exactly one --class"},
      {{"t.txt", "--plot", "det", "--class", "0", "--ops"}, "--plot: expected roc or pr"},
      {{"t.txt", "--plot", "pr", "--class", "0"}, "--plot needs --image FILE or --ops"},
      {{"t.txt", "--plot", "pr", "--class", "0", "--draw", "1", "--ops"}, "give one of them"},
  };
  for (const Case& C : Cases) {
    const ToolResult R = Run(C.Args);
    ExpectUsageError(R, C.Args, C.Says);
    // Every usage error ends with the usage line.
    EXPECT_NE(R.Err.find("Usage: quillmark-report [OPTIONS] [TABLE]"), std::string::npos) << C.Says;
  }
}

// Model, class and vote numbers outside the table's range are checked after Start has printed, but
// before any report or file.
TEST_F(ReportTool, NumbersTheTableDoesNotHaveAreUsageErrorsBeforeAnyAction) {
  Dir.CopyExamples();
  struct Case {
    Lines Args;
    std::string Says;
  } Cases[] = {
      {{"--model", "4"}, "--model 4: the table has 3 models"},
      {{"--class", "3"}, "--class 3: the table has classes 0 to 2"},
      {{"--class", "0", "--vote", "1,4"}, "--vote: model 4"},
  };
  for (const Case& C : Cases) {
    Lines Args{"examples/demo.txt"};
    Args.insert(Args.end(), C.Args.begin(), C.Args.end());
    const ToolResult R = Run(Args);
    EXPECT_EQ(R.Status, 2) << C.Says;
    EXPECT_NE(R.Err.find(C.Says), std::string::npos) << R.Err;
    // Start's lines come out in full with status 2. No class report and no ROC file follow.
    EXPECT_EQ(R.OutLines(), Concat({Rule47, "File: examples/demo.txt"}, DemoModel1));
  }
  EXPECT_FALSE(Dir.Exists("examples/ROC0.csv"));
}

TEST_F(ReportTool, HelpPrintsTheUsage) {
  const ToolResult R = Run({"--help"});
  EXPECT_EQ(R.Status, 0);
  // The usage must be the first thing printed, not just a line somewhere in the output.
  EXPECT_EQ(R.Out.rfind("Usage: quillmark-report [OPTIONS] [TABLE]\n", 0), 0u);
  for (const char* Opt :
       {"--sdf", "--model", "--class", "--vote", "--formulas", "--draw", "--image", "--size", "--ops"})
    EXPECT_NE(R.Out.find(Opt), std::string::npos) << Opt;
  EXPECT_EQ(R.Err, "");
}

// ---------------------------------------------------------------------------------------------
// Formulas
// ---------------------------------------------------------------------------------------------

TEST_F(ReportTool, FormulasOfTheExampleStructures) {
  // The Start output is followed by one formula line per record of examples/demo.sdf.
  Dir.CopyExamples();
  // Formula and weight from the element table's weights (C 12.011, H 1.0079, N 14.0067,
  // O 15.9994, Cl 35.453, Na 22.9898, Br 79.904); weights that end on a half thousandth may
  // round either way and are given both ways.
  struct Case {
    // As a worked example, C7H8 weighs 7 × 12.011 + 8 × 1.0079 = 92.1402, which prints as 92.140.
    const char* Formula;
    // C6H5Cl weighs 72.066 + 5.0395 + 35.453 = 112.5585. It ends on a half thousandth, so both
    // roundings are accepted.
    std::vector<std::string> Weights;
  } Expected[] = {
      {"C7H8", {"92.140"}},
      {"C5H5N", {"79.101"}},
      {"C6H6O", {"94.113"}},
      {"C6H5Cl", {"112.558", "112.559"}},
      {"C2H3N", {"41.052"}},
      {"C3H7NO2", {"89.094"}},
      {"C2H3NaO2", {"82.034"}},
      {"C6H5NO2", {"123.111"}},
      {"CH4O", {"32.042"}},
      {"C2H6O", {"46.069"}},
      {"C3H6O", {"58.080"}},
      {"C2H5Br", {"108.965", "108.966"}},
      {"C8H6", {"102.135"}},
      {"C6H12", {"84.161"}},
      {"C9H8O4", {"180.160"}},
      {"C8H10N4O2", {"194.193"}},
      {"C4H12N", {"74.145", "74.146"}},
      {"C4H10O", {"74.122"}},
  };
  // The table's "#SDF" names the file; without a table, --sdf does.
  for (const Lines& Args :
       {Lines{"examples/demo.txt", "--formulas"}, Lines{"--formulas", "--sdf", "examples/demo.sdf"}}) {
    const ToolResult R = Run(Args);
    EXPECT_EQ(R.Status, 0) << R.Err;
    // No progress when standard error is not a terminal; the table's notice only.
    EXPECT_EQ(R.Err,
              Args[0] == "examples/demo.txt" ? "Compounds without a prediction (model 3): 3 of 18\n" : "");
    Lines Out = R.OutLines();
    if (Args[0] == "examples/demo.txt") {
      ASSERT_GT(Out.size(), 12u);
      // The 12 Start lines are the rule, the "File:" line and the 10 lines of model 1.
      Out.erase(Out.begin(), Out.begin() + 12);  // the Start lines
    }
    ASSERT_EQ(Out.size(), 18u);
    for (std::size_t I = 0; I < 18; ++I) {
      // Each line is the 1-based record number, a tab, the formula, a tab, then the weight to
      // three decimals.
      const std::string Prefix = std::to_string(I + 1) + "\t" + Expected[I].Formula + "\t";
      bool Match = false;
      // The line passes if it matches any of the accepted weights.
      for (const auto& W : Expected[I].Weights) Match = Match || Out[I] == Prefix + W;
      EXPECT_TRUE(Match) << Out[I];
    }
  }
}

TEST_F(ReportTool, FormulasShowProgressOnlyOnATerminal) {
  std::string Many;
  // 250 copies of Ethane give the run enough records for progress to show; the last progress
  // message reads "record 250 of 250".
  for (int I = 0; I < 250; ++I) Many += Ethane;
  Dir.Write("many.sdf", Many);
  const ToolResult Plain = Run({"--sdf", "many.sdf", "--formulas"});
  EXPECT_EQ(Plain.Err, "");
  // The third argument set to true makes this the terminal case; Run never passes it.
  const ToolResult Term = RunTool({"--sdf", "many.sdf", "--formulas"}, Dir.Path(), true);
  EXPECT_EQ(Term.Status, 0);
  // Progress must go to standard error only, so the report is the same in both runs.
  EXPECT_EQ(Term.Out, Plain.Out);  // the report itself is the same
  EXPECT_NE(Term.Err.find("record 250 of 250"), std::string::npos) << Term.Err;
  ASSERT_FALSE(Term.Err.empty());
  // The shell prompt starts on a line of its own.
  EXPECT_EQ(Term.Err.back(), '\n');  // the shell prompt starts on a line of its own
}

TEST_F(ReportTool, QuietLeavesOutTheProgressEvenOnATerminal) {
  std::string Many;
  for (int I = 0; I < 250; ++I) Many += Ethane;
  Dir.Write("many.sdf", Many);
  const ToolResult Plain = Run({"--sdf", "many.sdf", "--formulas"});
  // A terminal run, as in the test above, but with --quiet.
  const ToolResult Quiet = RunTool({"--sdf", "many.sdf", "--formulas", "--quiet"}, Dir.Path(), true);
  EXPECT_EQ(Quiet.Status, 0);
  EXPECT_EQ(Quiet.Out, Plain.Out);
  EXPECT_EQ(Quiet.Err, "");
  // --quiet takes no value, so "--quiet=yes" is a usage error.
  ExpectUsageError(Run({"--sdf", "many.sdf", "--formulas", "--quiet=yes"}), {"--quiet=yes"},
                   "--quiet takes no value");
}

TEST_F(ReportTool, FormulasReportAnUnreadableRecordWithTheViewerMessage) {
  // The unreadable record is second, between two readable ones.
  Dir.Write("set.sdf", Ethane + Unreadable + Water);
  const ToolResult R = Run({"--sdf", "set.sdf", "--formulas"});
  EXPECT_EQ(R.Status, 0) << R.Err;
  // The broken record gets "error" and the reader's message, with the structure file's full path.
  // Reading carries on, and record 3 still gets its formula; the status stays 0.
  EXPECT_EQ(R.OutLines(), (Lines{"1\tC2H6\t30.069",
                                 "2\terror\tFile \"" + (Dir.Path() / "set.sdf").string() +
                                     "\", line 10: Read quantity; error: Mol. no. 2",
                                 "3\tOH2\t18.015"}));
}

TEST_F(ReportTool, MissingStructureFileIsAFileErrorOnlyWhenStructuresAreAsked) {
  // The table's "#SDF" names a file that does not exist.
  Dir.Write("roc.txt", "#SDF nowhere.sdf\n" + RocTable);
  ToolResult R = Run({"roc.txt", "--formulas"});
  EXPECT_EQ(R.Status, 1);
  // With --formulas the missing file ends the run with status 1 and a warning.
  EXPECT_EQ(R.Err, "Warning: File nowhere.sdf does not exist.\n");
  // 11 lines, as RocStart has, show that Start ran before the structure file was needed.
  EXPECT_EQ(R.OutLines().size(), 11u);  // Start ran

  // Without a structure option, the missing file does not matter.
  R = Run({"roc.txt"});
  EXPECT_EQ(R.Status, 0);
  EXPECT_EQ(R.Err, "");

  // Drawing from a missing file prints nothing and ends with status 1.
  R = Run({"--sdf", "nowhere.sdf", "--draw", "1", "--ops"});
  EXPECT_EQ(R.Status, 1);
  EXPECT_EQ(R.Out, "");
}

// ---------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------

#ifdef QM_REPORT_DRAW

Lines BondOps(const ToolResult& R) {
  // Everything but the "text" operations, which leaves the lines and polygons of the bonds.
  Lines B;
  for (const auto& L : R.OutLines())
    if (L.rfind("text ", 0) != 0) B.push_back(L);
  return B;
}

// Two atoms at (0, 0) and (1.5, 0) in a 400 x 300 area land at (27, 135) and (333, 135), as
// the fitting's worked example says; the bond kinds below are those the viewer's own tests
// pin at other positions, here seen through the tool's operation lines.
TEST_F(ReportTool, OpsListTheBondsAsTheViewerDrawsThem) {
  struct Case {
    int Type, Stereo;
    Lines Want;
  } Cases[] = {
      {1, 0, {"line 27 135 333 135 #000000 1 solid"}},
      {3,
       0,
       {"line 27 135 333 135 #000000 1 solid", "line 27 138 333 138 #000000 1 solid",
        "line 27 132 333 132 #000000 1 solid"}},
      {7,
       0,
       {"line 27 135 333 135 #000000 1 dot", "line 27 138 333 138 #000000 1 dot",
        "line 27 132 333 132 #000000 1 dot"}},
      {8, 0, {"line 27 135 333 135 #c0c0c0 1 dashdot"}},
      {9, 0, {"line 27 135 333 135 #c0c0c0 1 dashdotdot"}},
      {1, 1, {"polygon 27 135 333 137 333 133 #000000 #000000"}},  // wedge up: black
      {1, 6, {"polygon 27 135 333 137 333 133 #c0c0c0 #c0c0c0"}},  // wedge down: silver
      {1, 4, {"polygon 27 135 333 137 333 133 #000000 #ffffff"}},  // open wedge
  };
  for (const Case& C : Cases) {
    // Each case rewrites two.sdf with the case's bond type and stereo value.
    Dir.Write("two.sdf", Record("two", {{0, 0, "C"}, {1.5, 0, "C"}}, {{1, 2, C.Type, C.Stereo}}));
    // The fixed 400x300 size keeps the coordinates equal to those in the cases.
    const ToolResult R = Run({"--sdf", "two.sdf", "--draw", "1", "--ops", "--size", "400x300"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(BondOps(R), C.Want) << "type " << C.Type << " stereo " << C.Stereo;
  }
}

TEST_F(ReportTool, OpsOfTheExampleRingsAndTheFormulaLine) {
  Dir.CopyExamples();
  // Pyridine is written with aromatic bonds: each ring bond, then its dotted inner line.
  ToolResult R = Run({"--sdf", "examples/demo.sdf", "--draw", "2", "--ops"});
  EXPECT_EQ(R.Status, 0) << R.Err;
  Lines B = BondOps(R);
  // 6 ring bonds, each followed by its dotted inner line, give 12 operations.
  ASSERT_EQ(B.size(), 12u);
  // Even positions must be solid ring bonds and odd positions dotted inner lines.
  for (std::size_t K = 0; K < 12; ++K)
    EXPECT_NE(B[K].find(K % 2 ? " #000000 1 dot" : " #000000 1 solid"), std::string::npos) << B[K];
  // Toluene in Kekulé form: 7 bonds and 3 inner lines, all solid.
  R = Run({"--sdf", "examples/demo.sdf", "--draw", "1", "--ops"});
  B = BondOps(R);
  // 7 bonds and 3 inner lines give 10 operations.
  EXPECT_EQ(B.size(), 10u);
  EXPECT_EQ(std::count_if(B.begin(), B.end(),
                          [](const std::string& L) { return L.find(" 1 solid") != std::string::npos; }),
            10);

  // The formula line closes the drawing: symbols, counts half a text height lower, then the
  // weight, in dark red at 9 points along the bottom of the 422 x 288 area.
  Lines Text;
  int Y1 = -1, Y2 = -1;
  for (const auto& L : R.OutLines()) {
    int X = 0, Y = 0, Size = 0;
    char Colour[8] = {}, Str[32] = {};
    // Reads x, y, colour, size and the quoted string. %7s fits Colour[8] and %31[^"] fits Str[32];
    // any line that does not yield all five fields is skipped.
    if (std::sscanf(L.c_str(), "text %d %d #%7s %d \"%31[^\"]\"", &X, &Y, Colour, &Size, Str) != 5) continue;
    // Keeps only the dark red texts, which form the formula line.
    if (std::string(Colour) != "800000") continue;
    EXPECT_EQ(Size, 9);
    Text.push_back(Str);
    (std::isdigit(static_cast<unsigned char>(Str[0])) ? Y2 : Y1) = Y;
  }
  EXPECT_EQ(Text, (Lines{"C", "7", "H", "8", "MW 92.140"}));
  const int H = 288 - Y2;  // the counts stand one text height above the bottom
  EXPECT_GT(H, 0);
  // The symbols stand half a text height above the counts. If the counts sat at 276, H would be 12
  // and Y1 would be 288 − 12 − 6 = 270.
  EXPECT_EQ(Y1, 288 - H - H / 2);
}

// --ops takes no --image: the listing of every example record comes without one, whole, and
// leaves no file behind.
TEST_F(ReportTool, OpsOfEveryExampleRecordNeedNoImage) {
  Dir.CopyExamples();
  const ToolResult F = Run({"--sdf", "examples/demo.sdf", "--formulas"});
  ASSERT_EQ(F.Status, 0) << F.Err;
  // One formula line per record gives the number of records to draw.
  const std::size_t Records = F.OutLines().size();
  ASSERT_GT(Records, 1u);
  // The folder's entries are counted now, so any file left behind by --ops would change the count.
  const auto FilesBefore =
      std::distance(std::filesystem::directory_iterator(Dir.Path()), std::filesystem::directory_iterator());
  for (std::size_t Id = 1; Id <= Records; ++Id) {
    const ToolResult R = Run({"--sdf", "examples/demo.sdf", "--draw", std::to_string(Id), "--ops"});
    EXPECT_EQ(R.Status, 0) << "record " << Id << ": " << R.Err;
    EXPECT_EQ(R.Err, "") << "record " << Id;
    const Lines L = R.OutLines();
    ASSERT_FALSE(L.empty()) << "record " << Id;
    // The last operation of every drawing is the formula line, written in dark red at size 9 and
    // starting with "MW".
    EXPECT_EQ(L.back().rfind("text ", 0), 0u) << L.back();
    EXPECT_NE(L.back().find(" #800000 9 \"MW "), std::string::npos) << L.back();
  }
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(Dir.Path()), std::filesystem::directory_iterator()),
      FilesBefore);
}

TEST_F(ReportTool, DrawWritesPngAndSvgOfTheRequestedSize) {
  Dir.CopyExamples();
  // Record 6 is alanine, C3H7NO2.
  ToolResult R =
      Run({"--sdf", "examples/demo.sdf", "--draw", "6", "--image", "alanine.png", "--size", "300x200"});
  EXPECT_EQ(R.Status, 0) << R.Err;
  // With --image the drawing goes into the file and nothing is printed.
  EXPECT_EQ(R.Out, "");
  QImage Img(QString::fromStdString((Dir.Path() / "alanine.png").string()));
  ASSERT_FALSE(Img.isNull());
  EXPECT_EQ(Img.size(), QSize(300, 200));
  // Checks that the background is white.
  EXPECT_EQ(Img.pixelColor(0, 0), QColor(Qt::white));
  int Black = 0, Red = 0;
  for (int Y = 0; Y < Img.height(); ++Y)
    for (int X = 0; X < Img.width(); ++X) {
      const QColor C = Img.pixelColor(X, Y);
      Black += C == QColor(Qt::black);
      // The loose colour thresholds count the reddish pixels of the oxygen labels.
      Red += C.red() > 200 && C.green() < 60 && C.blue() < 60;  // the oxygen labels
    }
  EXPECT_GT(Black, 100);
  EXPECT_GT(Red, 5);

  // The upper-case extension ".SVG" is accepted for images, while "t.Txt" is refused for tables.
  R = Run({"--sdf", "examples/demo.sdf", "--draw", "6", "--image", "alanine.SVG"});
  EXPECT_EQ(R.Status, 0) << R.Err;
  const std::string Svg = Dir.Read("alanine.SVG");
  EXPECT_NE(Svg.find("<svg"), std::string::npos);
  // Without --size the SVG area is 422 x 288.
  EXPECT_NE(Svg.find("viewBox=\"0 0 422 288\""), std::string::npos);
  // The formula line carries alanine's weight, 89.094.
  EXPECT_NE(Svg.find("MW 89.094"), std::string::npos);
}

// --plot draws what the window's curves pane shows, after the class report it goes with.
TEST_F(ReportTool, PlotListsTheCurveAndWritesPngAndSvg) {
  Dir.CopyExamples();
  // --plot lists its primitives after the class report, in the same format as --draw --ops.
  ToolResult R = Run({"examples/demo.txt", "--class", "1", "--plot", "roc", "--ops", "--size", "300x200"});
  EXPECT_EQ(R.Status, 0) << R.Err;
  const Lines Out = R.OutLines();
  // The report lines first, then the primitives in the --draw --ops listing.
  const auto Auc = std::find(Out.begin(), Out.end(), "ROC AUC(1)=0.958333333333333");
  ASSERT_NE(Auc, Out.end());
  // The title gives the area to four decimals.
  const std::string Title = "\"ROC class 1, model 1 (area 0.9583)\"";
  const auto TitleLine = std::find_if(Out.begin(), Out.end(), [&](const std::string& L) {
    return L.rfind("text ", 0) == 0 && L.find(Title) != std::string::npos;
  });
  EXPECT_NE(TitleLine, Out.end());
  // The title must come after the AUC line, so the report is printed before the plot.
  EXPECT_GT(TitleLine, Auc);
  // The dotted diagonal and the curve in its own colour.
  EXPECT_TRUE(std::any_of(Out.begin(), Out.end(), [](const std::string& L) {
    // The diagonal is a grey dotted line.
    return L.rfind("line ", 0) == 0 && L.find("#808080 1 dot") != std::string::npos;
  }));
  EXPECT_GT(
      std::count_if(Out.begin(), Out.end(),
                    [](const std::string& L) { return L.find("#1060b0 2 solid") != std::string::npos; }),
      1);

  // The same curve kind, drawn to a PNG of the requested size.
  R = Run({"examples/demo.txt", "--class", "1", "--plot", "pr", "--image", "pr.png", "--size", "300x200"});
  EXPECT_EQ(R.Status, 0) << R.Err;
  const QImage Img(QString::fromStdString((Dir.Path() / "pr.png").string()));
  ASSERT_FALSE(Img.isNull());
  EXPECT_EQ(Img.size(), QSize(300, 200));
  EXPECT_EQ(Img.pixelColor(0, 0), QColor(Qt::white));

  R = Run({"examples/demo.txt", "--class", "0", "--plot", "pr", "--image", "pr.svg"});
  EXPECT_EQ(R.Status, 0) << R.Err;
  const std::string Svg = Dir.Read("pr.svg");
  // Without --size the SVG plot uses the same 422 x 288 area as a structure drawing.
  EXPECT_NE(Svg.find("viewBox=\"0 0 422 288\""), std::string::npos);
  EXPECT_NE(Svg.find("Precision-recall class 0, model 1"), std::string::npos);

  R = Run({"examples/demo.txt", "--class", "0", "--plot", "pr", "--image", "no-such-folder/pr.svg"});
  // An image path in a folder that does not exist ends with status 1.
  EXPECT_EQ(R.Status, 1);
  EXPECT_NE(R.Err.find("Unable to create file \"no-such-folder/pr.svg\""), std::string::npos) << R.Err;
}

TEST_F(ReportTool, DrawErrors) {
  // Two records, the second one unreadable.
  Dir.Write("set.sdf", Ethane + Unreadable);
  // An existing image that a failed draw must not overwrite.
  Dir.Write("old.png", "an older image");
  struct Case {
    Lines Args;
    int Status;
    std::string Err;
  } Cases[] = {
      {{"--draw", "3", "--ops"}, 2, "--draw 3: the SD file has 2 records"},
      {{"--draw", "2", "--ops"}, 1, "Read quantity; error: Mol. no. 2\n"},
      {{"--draw", "2", "--image", "old.png"}, 1, "Read quantity; error: Mol. no. 2\n"},
      {{"--draw", "1", "--image", "no-such-folder/x.png"},
       1,
       "Unable to create file \"no-such-folder/x.png\""},
      {{"--draw", "1", "--image", "no-such-folder/x.svg"},
       1,
       "Unable to create file \"no-such-folder/x.svg\""},
  };
  for (const Case& C : Cases) {
    Lines Args{"--sdf", "set.sdf"};
    Args.insert(Args.end(), C.Args.begin(), C.Args.end());
    const ToolResult R = Run(Args);
    EXPECT_EQ(R.Status, C.Status) << C.Err;
    // No case prints anything to standard output.
    EXPECT_EQ(R.Out, "");
    EXPECT_NE(R.Err.find(C.Err), std::string::npos) << R.Err;
  }
  // The older image is unchanged after the failed draw that named it.
  EXPECT_EQ(Dir.Read("old.png"), "an older image");
  // Nothing half-written is left behind.
  std::vector<std::string> Left;
  for (const auto& E : std::filesystem::directory_iterator(Dir.Path()))
    Left.push_back(E.path().filename().string());
  std::sort(Left.begin(), Left.end());
  // Only the two files this test wrote remain: no image, partial or whole, is left by any case.
  EXPECT_EQ(Left, (Lines{"old.png", "set.sdf"}));
}

#endif  // QM_REPORT_DRAW

}  // namespace

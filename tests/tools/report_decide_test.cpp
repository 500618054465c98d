// quillmark-report --threshold, --optimise and --calibration on small pandas-style tables of
// probabilities, their refusals, and the soft vote's file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "toolrunner.h"

namespace {

using Lines = std::vector<std::string>;

// Four actives (1) and four inactives (0); P(1) 0.9 0.8 | 0.8 0.6 | 0.5 0.4 0.3 0.2, with 0.8
// shared by one of each. At threshold t (TP FP FN TN): 0.9: 1 0 3 4, 0.8: 2 1 2 3, 0.6: 3 1 1 3,
// 0.5: 3 2 1 2, 0.4: 3 3 1 1, 0.3: 4 3 0 1, 0.2: 4 4 0 0.
const char* const kBinary =
    "id,y_true,proba_0,proba_1\n"
    "a,1,0.1,0.9\nb,1,0.2,0.8\nc,0,0.2,0.8\nd,1,0.4,0.6\ne,0,0.5,0.5\nf,0,0.6,0.4\ng,1,0.7,0.3\nh,0,0.8,0.2\n";

// Three classes. P(b): 0.2 (a) 0.6 (b) 0.1 (c) 0.4 (b) 0.45 (c) 0.4 (a).
const char* const kThree =
    "id,y_true,y_pred,proba_a,proba_b,proba_c\n"
    "1,a,a,0.7,0.2,0.1\n2,b,b,0.3,0.6,0.1\n3,c,c,0.4,0.1,0.5\n"
    "4,b,a,0.5,0.4,0.1\n5,c,b,0.2,0.45,0.35\n6,a,b,0.3,0.4,0.3\n";

// Fixture for the decision tests. Each test gets its own scratch directory holding bin.csv,
// three.csv and the copied example files, which the tests read as examples/demo.csv.
class DecideTool : public ::testing::Test {
protected:
  // The files are written before each test body runs, so every Run in the test finds them by a
  // name relative to the scratch directory.
  DecideTool() {
    Dir.Write("bin.csv", kBinary);
    Dir.Write("three.csv", kThree);
    Dir.CopyExamples();
  }
  // Every test runs the tool through this, with the scratch directory's path given to RunTool
  // alongside the arguments.
  ToolResult Run(const Lines& Args) { return RunTool(Args, Dir.Path()); }
  ToolScratchDir Dir;
};

// The matrix lines of a two-class report: rows predicted, columns experimental.
Lines Matrix(const std::string& A, const std::string& B, int AA, int AB, int BA, int BB) {
  // Right-aligns a count in a field of 7 characters, so 3 becomes six spaces and "3". The number
  // must be shorter than 8 characters.
  auto Cell = [](int N) {
    std::string S = std::to_string(N);
    return std::string(7 - S.size(), ' ') + S;
  };
  // Labels use the same width of 7, so the header and the row labels line up with the cells.
  auto Label = [](const std::string& L) { return std::string(7 - L.size(), ' ') + L; };
  // AA is predicted A and experimental A, and AB is predicted A and experimental B. For labels "0"
  // and "1" the arguments are therefore TN, FN, FP and TP. At threshold 0.6 on kBinary that gives
  // 3, 1, 1, 3.
  return {"------",
          "      CONFUSION MATRIX",
          "       |" + Label(A) + Label(B),
          "-------+--------------",
          Label(A) + "|" + Cell(AA) + Cell(AB),
          Label(B) + "|" + Cell(BA) + Cell(BB)};
}

// Returns an empty vector when the range runs past the output, so a short report fails the
// comparison with the expected lines instead of reading past the end.
Lines Slice(const Lines& L, std::size_t From, std::size_t Count) {
  if (From + Count > L.size()) return {};
  // The casts are needed because iterator arithmetic takes a signed difference.
  return Lines(L.begin() + static_cast<std::ptrdiff_t>(From), L.begin() + static_cast<std::ptrdiff_t>(From + Count));
}

TEST_F(DecideTool, ThresholdDecidesTheMatrix) {
  // Catches is appended to the failure message, so a failing case names the edge it checks.
  const struct {
    Lines Args;
    Lines Matrix;
    const char* Catches;
  } Cases[] = {
      // predicted row 0: TN, FN; row 1: FP, TP.
      {{"--threshold", "0.6"}, Matrix("0", "1", 3, 1, 1, 3), "the default positive: label 1"},
      {{"--threshold", "0.65"}, Matrix("0", "1", 3, 2, 1, 2), "between scores"},
      {{"--threshold", "0.8"}, Matrix("0", "1", 3, 2, 1, 2), "equal to a score: positive"},
      {{"--threshold", "0.3"}, Matrix("0", "1", 1, 0, 3, 4), ""},
      {{"--threshold", "0.95"}, Matrix("0", "1", 4, 4, 0, 0), "above every score: none positive"},
      {{"--threshold", "0.6", "--class", "0"}, Matrix("0", "1", 2, 1, 2, 3), "P(0) >= 0.6 decides class 0"},
  };
  // Each case's arguments get bin.csv put in front of them.
  for (const auto& C : Cases) {
    Lines Args = C.Args;
    Args.insert(Args.begin(), "bin.csv");
    const ToolResult R = Run(Args);
    EXPECT_EQ(R.Status, 0) << C.Args[1] << R.Err;
    const Lines L = R.OutLines();
    ASSERT_GE(L.size(), 2u);
    EXPECT_EQ(L[0], std::string(47, '_')) << "no threshold line without --optimise";
    EXPECT_EQ(L[1], "File: bin.csv");
    EXPECT_EQ(Slice(L, 2, 6), C.Matrix) << C.Args[1] << " " << C.Catches;
  }
  // The measures follow: at 0.6, accuracy 6/8 and recall of 1 3/4.
  const Lines L = Run({"bin.csv", "--threshold", "0.5", "--class", "1"}).OutLines();
  // At 0.5 on kBinary the counts are TP 3, FP 2, FN 1 and TN 2. That gives accuracy 5/8 = 0.625,
  // recall 3/4 = 0.75 and precision 3/5 = 0.6.
  ASSERT_EQ(L.size(), 18u);
  EXPECT_EQ(L[9], "Accuracy: 0.625");
  EXPECT_EQ(L[12], "Recall(1)=0.75");
  EXPECT_EQ(L[13], "Precision(1)=0.6");
}

TEST_F(DecideTool, OptimisePrintsTheThresholdFirst) {
  const struct {
    Lines Args;
    std::string First;
    Lines Matrix;
  } Cases[] = {
      {{"--optimise", "youden"}, "Threshold: 0.6 (youden=0.5)", Matrix("0", "1", 3, 1, 1, 3)},
      {{"--optimise", "f1"}, "Threshold: 0.6 (f1=0.75)", Matrix("0", "1", 3, 1, 1, 3)},
      {{"--optimise", "mcc"}, "Threshold: 0.6 (mcc=0.5)", Matrix("0", "1", 3, 1, 1, 3)},
      {{"--optimise", "balanced_accuracy"}, "Threshold: 0.6 (balanced_accuracy=0.75)",
       Matrix("0", "1", 3, 1, 1, 3)},
      {{"--optimise", "cost"}, "Threshold: 0.6 (cost=2)", Matrix("0", "1", 3, 1, 1, 3)},
      {{"--optimise", "cost", "--cost-fn", "5"}, "Threshold: 0.3 (cost=3)", Matrix("0", "1", 1, 0, 3, 4)},
      // FP cost 2: 0.9 and 0.6 both cost 3; the larger threshold wins.
      {{"--optimise", "cost", "--cost-fp", "2", "--cost-fn", "1"}, "Threshold: 0.9 (cost=3)",
       Matrix("0", "1", 4, 3, 0, 1)},
  };
  for (const auto& C : Cases) {
    Lines Args = C.Args;
    Args.insert(Args.begin(), "bin.csv");
    const ToolResult R = Run(Args);
    EXPECT_EQ(R.Status, 0) << C.First << R.Err;
    const Lines L = R.OutLines();
    ASSERT_GE(L.size(), 3u);
    EXPECT_EQ(L[0], C.First);
    EXPECT_EQ(L[1], std::string(47, '_'));
    EXPECT_EQ(Slice(L, 3, 6), C.Matrix) << C.First;
  }
}

// With three classes, --class b sets b against the merged rest. The matrix expects predicted b: 2
// b and 2 rest, and predicted rest: 0 b and 2 rest. That gives recall 2/2 and precision 2/4.
TEST_F(DecideTool, MoreClassesGiveTheClassAgainstTheRest) {
  // P(b) >= 0.4: rows 2, 4 (b) and 5, 6 (not b) predicted b.
  const ToolResult R = Run({"three.csv", "--threshold", "0.4", "--class", "b"});
  EXPECT_EQ(R.Status, 0) << R.Err;
  const Lines L = R.OutLines();
  EXPECT_EQ(Slice(L, 2, 6), Matrix("b", "rest", 2, 2, 0, 2));
  ASSERT_EQ(L.size(), 18u);
  EXPECT_EQ(L[12], "Recall(b)=1");
  EXPECT_EQ(L[13], "Precision(b)=0.5");
  // b is the second probability column, and its ROC file is named ROC1.csv rather than ROC0.csv.
  EXPECT_EQ(L[17], "ROC Curve saved in file: ROC1.csv") << "class b keeps its number in the file's name";
  EXPECT_TRUE(Dir.Exists("ROC1.csv"));
  EXPECT_FALSE(Dir.Exists("ROC0.csv"));

  // P(c) is 0.1, 0.1, 0.5, 0.1, 0.35 and 0.3. A threshold of 0.35 takes both c rows and leaves out
  // the a row at 0.3, so F1 reaches 1.
  const ToolResult O = Run({"three.csv", "--optimise", "f1", "--class", "c"});
  EXPECT_EQ(O.Status, 0) << O.Err;
  ASSERT_FALSE(O.OutLines().empty());
  EXPECT_EQ(O.OutLines()[0], "Threshold: 0.35 (f1=1)") << "P(c) 0.5 and 0.35 are the two c";
}

TEST_F(DecideTool, Refusals) {
  const struct {
    Lines Args;
    const char* Says;
  } Cases[] = {
      {{"bin.csv", "--threshold", "0.5", "--stats"}, "cannot run with --stats"},
      {{"bin.csv", "--optimise", "f1", "--compare", "1,2"}, "cannot run with --stats, --compare"},
      {{"bin.csv", "--optimise", "f1", "--vote", "all"}, "--vote"},
      {{"bin.csv", "--threshold", "0.5", "--optimise", "f1"}, "give one of them"},
      {{"bin.csv", "--threshold", "half"}, "--threshold: expected a number"},
      {{"bin.csv", "--optimise", "auc"}, "expected youden, f1, mcc, balanced_accuracy or cost"},
      {{"bin.csv", "--optimise", "f1", "--cost-fp", "2"}, "go with --optimise cost"},
      {{"bin.csv", "--optimise", "cost", "--cost-fn", "-1"}, "--cost-fn: expected a number from 0 on"},
      {{"bin.csv", "--threshold", "0.5", "--class", "all"}, "at most one --class"},
      {{"three.csv", "--threshold", "0.5"}, "give the class to decide against the rest with --class C (a, b, c)"},
      {{"three.csv", "--threshold", "0.5", "--class", "b", "--positive", "b"}, "--positive names the positive"},
      {{"bin.csv", "--threshold", "0.5", "--class", "1", "--positive", "0"}, "name different classes"},
      {{"examples/demo.csv", "--threshold", "0.5"}, "model 1 gives no probabilities"},
      {{"examples/demo.csv", "--calibration"}, "the table gives no probabilities"},
      {{"bin.csv", "--calibration", "--class", "1"}, "--calibration prints only its table"},
      {{"bin.csv", "--calibration", "--stats"}, "it runs alone"},
      {{"bin.csv", "--bins", "5"}, "--bins goes with --calibration or --stats"},
      {{"bin.csv", "--calibration", "--bins", "0"}, "--bins: expected a number from 1 to 1000"},
  };
  // Each case must be refused as a usage error whose message contains the Says fragment.
  for (const auto& C : Cases) ExpectUsageError(Run(C.Args), C.Args, C.Says);

  // Two labels of which none names the positive class: the tool asks which.
  Dir.Write("xy.csv", "id,y_true,proba_x,proba_y\n1,x,0.4,0.6\n2,y,0.3,0.7\n");
  ExpectUsageError(Run({"xy.csv", "--threshold", "0.5"}), {"xy.csv"}, "Give --positive LABEL (x, y)");
  const ToolResult Named = Run({"xy.csv", "--threshold", "0.65", "--positive", "y"});
  EXPECT_EQ(Named.Status, 0) << Named.Err;
  // With y as the positive at 0.65, row 1 (P(y) 0.6, an x) is decided x and row 2 (0.7, a y) is
  // decided y. That makes one correct call in each class.
  EXPECT_EQ(Slice(Named.OutLines(), 2, 6), Matrix("x", "y", 1, 0, 0, 1));
}

TEST_F(DecideTool, CalibrationPrintsOnlyTheBins) {
  const ToolResult R = Run({"bin.csv", "--calibration", "--bins", "4"});
  EXPECT_EQ(R.Status, 0) << R.Err;
  const Lines L = R.OutLines();
  // The 9 lines are one header plus 4 bins for each of the two classes, each bin 0.25 wide.
  ASSERT_EQ(L.size(), 9u) << "the header and 4 bins of each class";
  EXPECT_EQ(L[0], "model\tclass\tbin\tlower\tupper\tn\tmean_predicted\tobserved");
  // P(1) in (0.5, 0.75]: 0.6 (an active); in (0.75, 1]: 0.9, 0.8 (active), 0.8 (inactive).
  EXPECT_EQ(L[7], "1\t1\t3\t0.5\t0.75\t1\t0.6\t1");
  // The top bin of class 1 holds 0.9, 0.8 and 0.8. Its mean is 2.5/3, and 2 of its 3 rows are
  // active.
  EXPECT_EQ(L[8], "1\t1\t4\t0.75\t1\t3\t0.833333333333333\t0.666666666666667");
  Dir.Write("one.csv", "id,y_true,proba_0,proba_1\n1,1,0.05,0.95\n2,0,0.9,0.1\n");
  const Lines One = Run({"one.csv", "--calibration", "--bins", "2"}).OutLines();
  // Row 1 is class 1, so its P(0) of 0.05 falls in class 0's lower bin with observed 0. Row 2's
  // P(0) of 0.9 falls in the upper bin with observed 1.
  EXPECT_EQ(One, (Lines{L[0], "1\t0\t1\t0\t0.5\t1\t0.05\t0", "1\t0\t2\t0.5\t1\t1\t0.9\t1",
                        "1\t1\t1\t0\t0.5\t1\t0.1\t0", "1\t1\t2\t0.5\t1\t1\t0.95\t1"}));
  Dir.Write("gap.csv", "id,y_true,proba_0,proba_1\n1,1,0.05,0.95\n2,0,0.95,0.05\n");
  // With three bins, class 0's values 0.05 and 0.95 leave its middle bin empty. That bin prints n
  // 0 with its mean and observed fields blank.
  EXPECT_EQ(Run({"gap.csv", "--calibration", "--bins", "3"}).OutLines()[2], "1\t0\t2\t0.333333333333333\t0.666666666666667\t0\t\t")
      << "an empty bin";
}

TEST_F(DecideTool, StatsGainTheProbabilitiesRows) {
  const ToolResult R = Run({"bin.csv", "--stats", "--resamples", "100"});
  EXPECT_EQ(R.Status, 0) << R.Err;
  Lines Measures;
  for (const std::string& Line : R.OutLines()) {
    // Keeps the text between a line's first and third tabs, that is, its second and third fields
    // joined by a tab.
    const auto A = Line.find('\t'), B = Line.find('\t', A + 1), C = Line.find('\t', B + 1);
    Measures.push_back(Line.substr(A + 1, C - A - 1));
  }
  // A table with probabilities must add log loss for all classes, and Brier and ECE rows for each
  // class.
  for (const char* M : {"all\tlog_loss", "all\tbrier", "0\tbrier", "0\tece", "1\tbrier", "1\tece"})
    EXPECT_NE(std::find(Measures.begin(), Measures.end(), M), Measures.end()) << M;
  const ToolResult Plain = Run({"examples/demo.csv", "--stats", "--resamples", "100"});
  EXPECT_EQ(Plain.Out.find("brier"), std::string::npos) << "no probabilities, no such rows";
}

TEST_F(DecideTool, SoftVoteWritesTheMeans) {
  Dir.Write("two.csv",
            "id,y_true,rf_pred,rf_proba_a,rf_proba_b,lr_pred,lr_proba_a,lr_proba_b\n"
            "1,a,a,0.9,0.1,b,0.4,0.6\n2,b,b,0.45,0.55,a,0.6,0.4\n");
  // Vote.csv holds the mean of rf's and lr's probabilities. For row 2, a is (0.45 + 0.6)/2 = 0.525
  // and b is (0.55 + 0.4)/2 = 0.475, so the vote is a with confidence 0.525.
  const ToolResult R = Run({"two.csv", "--vote", "all"});
  EXPECT_EQ(R.Status, 0) << R.Err;
  // Means: 1: a 0.65, b 0.35; 2: a 0.525, b 0.475 (a majority of confidences would pick b).
  EXPECT_EQ(Dir.Read("Vote.csv"),
            "id,experimental,vote,confidence,proba_a,proba_b\n1,a,a,0.65,0.65,0.35\n2,b,a,0.525,0.525,0.475\n");
}

// The help text must mention each decision and calibration option and the balanced_accuracy
// criterion.
TEST_F(DecideTool, HelpNamesTheOptions) {
  const ToolResult R = Run({"--help"});
  EXPECT_EQ(R.Status, 0);
  for (const char* Opt : {"--threshold T", "--optimise CRIT", "--cost-fp A", "--cost-fn B", "--calibration",
                          "--bins N", "balanced_accuracy"})
    EXPECT_NE(R.Out.find(Opt), std::string::npos) << Opt;
}

}  // namespace

// quillmark-report --stats and --compare on the example data: the table's layout, the values the
// memo also prints, the fixed seed, and the usage errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolrunner.h"

namespace {

using Lines = std::vector<std::string>;

class StatisticsTool : public ::testing::Test {
protected:
  StatisticsTool() { Dir.CopyExamples(); }
  ToolResult Run(Lines Args) {
    Args.insert(Args.begin(), "examples/demo.txt");
    return RunTool(Args, Dir.Path());
  }
  ToolScratchDir Dir;
};

Lines Fields(const std::string& Line) {
  Lines F;
  std::size_t Start = 0;
  while (true) {
    const auto Tab = Line.find('\t', Start);
    F.push_back(Line.substr(Start, Tab == std::string::npos ? std::string::npos : Tab - Start));
    if (Tab == std::string::npos) return F;
    Start = Tab + 1;
  }
}

const char* const kMeasures[] = {"recall", "precision", "specificity", "npv",    "f_measure",
                                 "mcc",    "roc_auc",   "pr_auc",      "support"};
constexpr std::size_t kOverall = 9, kPerClass = std::size(kMeasures);

TEST_F(StatisticsTool, StatsPrintsOneRowPerMeasureInsteadOfTheReport) {
  const ToolResult R = Run({"--model", "1", "--stats"});
  EXPECT_EQ(R.Status, 0);
  EXPECT_EQ(R.Err, "Compounds without a prediction (model 3): 3 of 18\n") << "the table's, on standard error";
  const Lines L = R.OutLines();
  ASSERT_EQ(L.size(), 1 + kOverall + 3 * kPerClass);
  EXPECT_EQ(L[0], "model\tclass\tmeasure\tvalue\tlow\thigh\tn");
  // The memo's numbers of model 1: accuracy 14/18, balanced accuracy (6/7 + 5/6 + 3/5) / 3,
  // kappa: rows 7 6 5, columns 7 7 4, pe = (49 + 42 + 20) / 324, (252 - 111) / (324 - 111) = 47/71;
  // the macro and weighted means and the multiclass MCC as precision_recall_fscore_support and
  // matthews_corrcoef give them; every compound predicted: coverage 1 of all 18;
  // recall of class 0 6/7 over its 7 compounds, precision 6/7 over the 7 predicted as class 0.
  const Lines Expected[] = {{"1", "all", "accuracy", "0.777777777777778", "18"},
                            {"1", "all", "balanced_accuracy", "0.763492063492063", "18"},
                            {"1", "all", "kappa", "0.661971830985915", "18"},
                            {"1", "all", "macro_precision", "0.773809523809524", "18"},
                            {"1", "all", "macro_recall", "0.763492063492063", "18"},
                            {"1", "all", "macro_f_measure", "0.764346764346764", "18"},
                            {"1", "all", "weighted_f_measure", "0.774928774928775", "18"},
                            {"1", "all", "mcc", "0.665123938178079", "18"},
                            {"1", "all", "coverage", "1", "18"},
                            {"1", "0", "recall", "0.857142857142857", "7"},
                            {"1", "0", "precision", "0.857142857142857", "7"}};
  for (std::size_t I = 0; I < L.size() - 1; ++I) {
    const Lines F = Fields(L[I + 1]);
    ASSERT_EQ(F.size(), 7u) << L[I + 1];
    if (I >= kOverall) {
      EXPECT_EQ(F[1], std::to_string((I - kOverall) / kPerClass)) << L[I + 1];
      EXPECT_EQ(F[2], kMeasures[(I - kOverall) % kPerClass]) << L[I + 1];
    }
    const double Value = std::stod(F[3]), Low = std::stod(F[4]), High = std::stod(F[5]);
    EXPECT_LE(Low, Value) << L[I + 1];
    EXPECT_GE(High, Value) << L[I + 1];
    if (I < std::size(Expected)) {
      EXPECT_EQ(F[0], Expected[I][0]);
      EXPECT_EQ(F[1], Expected[I][1]);
      EXPECT_EQ(F[2], Expected[I][2]);
      EXPECT_EQ(F[3], Expected[I][3]);
      EXPECT_EQ(F[6], Expected[I][4]);
    }
  }
  EXPECT_FALSE(Dir.Exists("examples/ROC0.csv")) << "the statistics write no curve";
}

TEST_F(StatisticsTool, WithoutModelEveryModelOneBasedAndCompoundsWithoutPredictionLeftOut) {
  const ToolResult R = Run({"--stats"});
  EXPECT_EQ(R.Status, 0);
  const Lines L = R.OutLines();
  const std::size_t PerModel = kOverall + 3 * kPerClass;
  ASSERT_EQ(L.size(), 1 + 3 * PerModel);
  for (std::size_t Model = 0; Model < 3; ++Model) {
    const Lines F = Fields(L[1 + PerModel * Model]);
    EXPECT_EQ(F[0], std::to_string(Model + 1));
    EXPECT_EQ(F[2], "accuracy");
    // Model 3 has no prediction for 3 of the 18 compounds: accuracy 12/15.
    EXPECT_EQ(F[6], Model == 2 ? "15" : "18");
    const char* Accuracy[] = {"0.777777777777778", "0.722222222222222", "0.8"};  // 14/18, 13/18, 12/15
    EXPECT_EQ(F[3], Accuracy[Model]);
    const Lines Coverage = Fields(L[PerModel * Model + kOverall]);
    EXPECT_EQ(Coverage[2], "coverage");
    EXPECT_EQ(Coverage[3], Model == 2 ? "0.833333333333333" : "1") << "15 of 18";
    EXPECT_EQ(Coverage[6], "18");
  }
}

TEST_F(StatisticsTool, ClassColumnShowsTheTablesLabels) {
  // examples/demo.csv names its classes high, low, medium (classes 0, 1, 2): class "high" has 3
  // of its 5 compounds right and 3 of the 4 predicted as high are.
  const ToolResult R = RunTool({"examples/demo.csv", "--model", "1", "--stats"}, Dir.Path());
  EXPECT_EQ(R.Status, 0) << R.Err;
  const Lines L = R.OutLines();
  ASSERT_EQ(L.size(), 1 + kOverall + 3 * kPerClass);
  const char* Labels[] = {"high", "low", "medium"};
  for (std::size_t I = 1 + kOverall; I < L.size(); ++I)
    EXPECT_EQ(Fields(L[I])[1], Labels[(I - 1 - kOverall) / kPerClass]) << L[I];
  const Lines Recall = Fields(L[1 + kOverall]), Precision = Fields(L[2 + kOverall]);
  EXPECT_EQ(Recall[3], "0.6");
  EXPECT_EQ(Recall[6], "5");
  EXPECT_EQ(Precision[3], "0.75");
  EXPECT_EQ(Precision[6], "4");
}

TEST_F(StatisticsTool, FixedSeedGivesTheSameTableSeedAndResamplesChangeIt) {
  const ToolResult A = Run({"--stats"}), B = Run({"--stats"});
  EXPECT_EQ(A.Out, B.Out);
  EXPECT_NE(A.Out, Run({"--stats", "--seed", "12345"}).Out);
  EXPECT_EQ(Run({"--stats", "--seed", "12345"}).Out, Run({"--seed=12345", "--stats"}).Out);
  EXPECT_NE(A.Out, Run({"--stats", "--resamples", "100"}).Out);
}

TEST_F(StatisticsTool, CompareCountsTheCompoundsBothModelsPredict) {
  // Models 1 and 3 of the example: model 3 gives no prediction for compounds 2, 9 and 13. Of the
  // other 15, 9 are right under both, 2 only under model 1, 3 only under model 3, 1 under
  // neither. McNemar: 2 * (1 + 5 + 10) / 2^5 = 1. Accuracy difference (2 - 3) / 15.
  const ToolResult R = Run({"--compare", "1,3"});
  EXPECT_EQ(R.Status, 0);
  EXPECT_EQ(R.Err, "Compounds without a prediction (model 3): 3 of 18\n");
  const Lines L = R.OutLines();
  ASSERT_EQ(L.size(), 9u);
  EXPECT_EQ(Lines(L.begin(), L.begin() + 7),
            (Lines{"Compared: model 1 vs model 3",
                   "Compounds: 15 (left out: 3 without a prediction from both)", "Both right: 9",
                   "Only model 1 right: 2", "Only model 3 right: 3", "Both wrong: 1", "McNemar exact p: 1"}));
  EXPECT_EQ(L[7].rfind("Accuracy difference (1 - 3): -0.0666666666666667 [", 0), 0u) << L[7];
  EXPECT_EQ(L[8].rfind("Balanced accuracy difference (1 - 3): ", 0), 0u) << L[8];
  EXPECT_EQ(L[8].back(), ']');
  EXPECT_EQ(R.Out, Run({"--compare", "1,3"}).Out);
}

TEST_F(StatisticsTool, UsageErrors) {
  struct Case {
    Lines Args;
    std::string Says;
  } Cases[] = {
      {{"--compare", "1,1"}, "--compare"},
      {{"--compare", "1"}, "--compare"},
      {{"--compare", "0,2"}, "--compare"},
      {{"--compare", "1,4"}, "--compare 4: the table has 3 models"},
      {{"--stats", "--model", "4"}, "--model 4: the table has 3 models"},
      {{"--stats", "--resamples", "99"}, "--resamples"},
      {{"--stats", "--resamples", "100001"}, "--resamples"},
      {{"--stats", "--seed", "-1"}, "--seed"},
      {{"--seed", "3"}, "go with --stats or --compare"},
      {{"--stats", "--compare", "1,2"}, "cannot run together"},
      {{"--stats", "--class", "0"}, "cannot run with"},
      {{"--compare", "1,2", "--model", "1"}, "--model"},
  };
  for (const Case& C : Cases) {
    ExpectUsageError(Run(C.Args), C.Args, C.Says);
  }
  const ToolResult Single = RunTool({"examples/demo-single.txt", "--compare", "1,2"}, Dir.Path());
  EXPECT_EQ(Single.Status, 2);
  EXPECT_NE(Single.Err.find("only one model"), std::string::npos) << Single.Err;
  // The bounds themselves are accepted.
  EXPECT_EQ(Run({"--stats", "--resamples", "100"}).Status, 0);
}

// The bootstrap's progress: with no delay it shows on any run, on a terminal only, not with
// --quiet, and is gone before the table and the table's notice are printed.
TEST_F(StatisticsTool, ProgressShowsOnlyOnATerminalAndLeavesTheScreenAsWithout) {
  const ScopedEnv Delay("QUILLMARK_PROGRESS_AFTER_MS", "0");
  for (const Lines& Args :
       {Lines{"--stats", "--resamples", "500"}, Lines{"--compare", "1,2", "--resamples", "500"}}) {
    const ToolResult Plain = Run(Args);
    EXPECT_EQ(Plain.Status, 0) << Plain.Err;
    EXPECT_EQ(Plain.Err.find('\r'), std::string::npos) << Plain.Err;
    Lines WithTable = Args;
    WithTable.insert(WithTable.begin(), "examples/demo.txt");
    const ToolResult Term = RunTool(WithTable, Dir.Path(), true);
    EXPECT_EQ(Term.Out, Plain.Out);
    EXPECT_EQ(OnScreen(Term.Err), OnScreen(Plain.Err));
    // --stats runs one bootstrap per model (none of demo.txt's has probabilities), --compare one.
    const std::string Total = Args[0] == "--stats" ? "1500" : "500";
    EXPECT_NE(Term.Err.find("\rBootstrap resamples: 0 of " + Total + " (0 %)"), std::string::npos)
        << Term.Err;
    WithTable.push_back("--quiet");
    const ToolResult Quiet = RunTool(WithTable, Dir.Path(), true);
    EXPECT_EQ(Quiet.Out, Plain.Out);
    EXPECT_EQ(Quiet.Err.find("Bootstrap"), std::string::npos) << Quiet.Err;
  }
}

TEST_F(StatisticsTool, HelpNamesTheOptions) {
  const ToolResult R = RunTool({"--help"}, Dir.Path());
  for (const char* Opt : {"--stats", "--compare", "--resamples", "--seed"})
    EXPECT_NE(R.Out.find(Opt), std::string::npos) << Opt;
}

}  // namespace

// quillmark-report --neighbours, --slices, --cliffs and --suspects on hand-made tables whose
// similarities are known without RDKit: the same molecule written twice (1), molecules with no
// bond environment in common (0). The values against RDKit itself: rdkit_why.py.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolrunner.h"

namespace {

using Lines = std::vector<std::string>;

// The first n tab-separated fields of a line.
std::string Head(const std::string& Line, int N) {
  std::size_t End = 0;
  for (int I = 0; I < N && End != std::string::npos; ++I) End = Line.find('\t', End + (I > 0));
  return Line.substr(0, End);
}

// c1, c2 and c7 are ethanol; c3, c4 and c5 benzene; c6 is not a structure.
const char* const kTable =
    "id,class,pred,proba,smiles\n"
    "c1,a,a,0.9,CCO\n"
    "c2,b,a,0.95,OCC\n"
    "c3,a,b,0.9,c1ccccc1\n"
    "c4,a,a,0.8,C1=CC=CC=C1\n"
    "c5,b,b,0.99,c1ccccc1\n"
    "c6,b,b,0.9,not a smiles\n"
    "c7,a,,,CCO\n";

class WhyTool : public ::testing::Test {
protected:
  WhyTool() {
    Dir.Write("t.csv", kTable);
    Dir.Write("train.csv", "smiles,label\nOCC,active\nc1ccccc1,inactive\n");
    Dir.Write("ethanol.csv", "smiles,label\nCCO,active\n");
    Dir.Write("plain.csv", "id,class,pred,smiles\nc1,a,b,CCO\nc2,b,b,CCC\n");
  }
  ToolResult Run(Lines Args, const std::string& Table = "t.csv") {
    Args.insert(Args.begin(), Table);
    return RunTool(Args, Dir.Path());
  }
  ToolScratchDir Dir;
};

// Only the unreadable structure is named, once.
const char* const kUnreadable = "Warning: the structure of compound c6 cannot be read: ";

TEST_F(WhyTool, CliffsAreSimilarPairsOfDifferentClassesMostSimilarFirstThenInTableOrder) {
  const ToolResult R = Run({"--cliffs"});
  EXPECT_EQ(R.Status, 0) << R.Err;
  EXPECT_EQ(R.OutLines(),
            (Lines{"id_a\tid_b\tsimilarity\texperimental_a\texperimental_b\tpredicted_a\tpredicted_b",
                   "c1\tc2\t1.0000\ta\tb\ta\ta", "c2\tc7\t1.0000\tb\ta\ta\t", "c3\tc5\t1.0000\ta\tb\tb\tb",
                   "c4\tc5\t1.0000\ta\tb\ta\tb"}));
  EXPECT_EQ(SplitLines(R.Err).size(), 1u);
  EXPECT_EQ(R.Err.rfind(kUnreadable, 0), 0u) << R.Err;
  // At 0 every pair of different classes is a cliff: four of class a and two of b can be read.
  EXPECT_EQ(Run({"--cliffs", "--similarity", "0"}).OutLines().size(), 1u + 4 * 2);
}

TEST_F(WhyTool, NeighboursLeaveTheCompoundOutAndKeepTableOrderOnTies) {
  const ToolResult R = Run({"--neighbours", "c1", "--k", "3"});
  EXPECT_EQ(R.Status, 0) << R.Err;
  EXPECT_EQ(R.OutLines(), (Lines{"id\tneighbour\tsimilarity\texperimental\tpredicted", "c1\tc2\t1.0000\tb\ta",
                                 "c1\tc7\t1.0000\ta\t", "c1\tc3\t0.0000\ta\tb"}));
  EXPECT_EQ(Run({"--neighbours", "c5"}).OutLines().size(), 1u + 5);  // k is 5 by default
  const ToolResult Train = Run({"--neighbours", "c3", "--train", "train.csv"});
  EXPECT_EQ(Train.Status, 0) << Train.Err;
  EXPECT_EQ(Train.OutLines(), (Lines{"id\tneighbour\tsimilarity\texperimental\tpredicted",
                                     "c3\t2\t1.0000\tinactive\t", "c3\t1\t0.0000\tactive\t"}));
  EXPECT_EQ(Train.Err, "");  // the table's other structures are not read
  // A compound without a structure has no neighbours.
  const ToolResult Bad = Run({"--neighbours", "c6"});
  EXPECT_EQ(Bad.Status, 1);
  EXPECT_NE(Bad.Err.find(kUnreadable), std::string::npos);
}

TEST_F(WhyTool, SlicesByScaffoldAndByDomain) {
  const ToolResult S = Run({"--slices", "scaffold", "--min-size", "1"});
  EXPECT_EQ(S.Status, 0) << S.Err;
  // Ethanol has no ring: (none) holds c1 and c2 (c7 has no prediction); benzene c3, c4, c5.
  ASSERT_EQ(S.OutLines().size(), 3u);
  EXPECT_EQ(S.OutLines()[0], "model\tslice\tn\tcorrect\taccuracy\tlow\thigh\tbalanced_accuracy");
  EXPECT_EQ(Head(S.OutLines()[1], 5), "1\t(none)\t2\t1\t0.5");
  EXPECT_EQ(Head(S.OutLines()[2], 5), "1\tc1ccccc1\t3\t2\t0.666666666666667");
  // Under the default size of 5 both are pooled.
  const Lines Pooled = Run({"--slices", "generic_scaffold"}).OutLines();
  ASSERT_EQ(Pooled.size(), 2u);
  EXPECT_EQ(Head(Pooled[1], 4), "1\t(other)\t5\t3");

  const ToolResult D = Run({"--slices", "domain", "--train", "ethanol.csv", "--min-size", "1"});
  EXPECT_EQ(D.Status, 0) << D.Err;
  const Lines L = D.OutLines();
  ASSERT_EQ(L.size(), 3u);
  EXPECT_EQ(Head(L[1], 5), "1\tin domain\t2\t1\t0.5");
  EXPECT_EQ(Head(L[2], 5), "1\toutside the training domain\t3\t2\t0.666666666666667");
  // From a similarity of 0 on, every compound is in the domain.
  const Lines All =
      Run({"--slices", "domain", "--train", "ethanol.csv", "--domain-similarity", "0", "--min-size", "1"})
          .OutLines();
  ASSERT_EQ(All.size(), 2u);
  EXPECT_EQ(Head(All[1], 4), "1\tin domain\t5\t3");
}

TEST_F(WhyTool, SuspectsAreConfidentAgreedErrorsInTableOrder) {
  const ToolResult R = Run({"--suspects"});
  EXPECT_EQ(R.Status, 0) << R.Err;
  EXPECT_EQ(R.OutLines(),
            (Lines{"id\texperimental\tpredicted\tmin_confidence", "c2\tb\ta\t0.95", "c3\ta\tb\t0.9"}));
  EXPECT_EQ(Run({"--suspects", "--min-confidence", "0.92"}).OutLines().size(), 2u);
  ExpectUsageError(Run({"--suspects"}, "plain.csv"), {"--suspects"}, "the table has no confidences");
}

TEST_F(WhyTool, EachActionRunsAloneWithItsOwnOptions) {
  const struct {
    Lines args;
    const char* says;
  } cases[] = {
      {{"--cliffs", "--neighbours", "c1"}, "--cliffs and --neighbours cannot run together"},
      {{"--cliffs", "--cliffs"}, "--cliffs given twice"},
      {{"--cliffs", "--stats"}, "cannot run with --stats"},
      {{"--suspects", "--class", "a"}, "cannot run with --class"},
      {{"--slices", "mw", "--vote", "all"}, "cannot run with --class, --vote"},
      {{"--k", "3"}, "--k goes with --neighbours"},
      {{"--cliffs", "--similarity", "1.5"}, "--similarity: expected a number from 0 to 1"},
      {{"--cliffs", "--min-size", "3"}, "--min-size goes with --slices"},
      {{"--slices", "colour"}, "--slices: expected scaffold"},
      {{"--slices", "domain"}, "--slices domain needs --train FILE"},
      {{"--slices", "mw", "--train", "train.csv"}, "--train goes with --neighbours or --slices domain"},
      {{"--slices", "mw", "--domain-similarity", "0.5"}, "--domain-similarity goes with --slices domain"},
      {{"--neighbours", "c1", "--k", "0"}, "--k: expected a number from 1 on"},
      {{"--neighbours", "c9"}, "the table has no compound c9"},
      {{"--neighbours", "c1", "--model", "2"}, "--model 2: the table has 1 model"},
      {{"--suspects", "--train-label", "x"}, "--train-label goes with --train"},
  };
  for (const auto& c : cases) ExpectUsageError(Run(c.args), c.args, c.says);
}

// Ethanol as an SD record without any data item.
const char* const kEthanolRecord =
    "ethanol\n  test\n\n"
    "  3  2  0  0  0  0  0  0  0  0999 V2000\n"
    "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    2.5981    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "  1  2  1  0  0  0  0\n"
    "  2  3  1  0  0  0  0\n"
    "M  END\n$$$$\n";

TEST_F(WhyTool, TheDomainCountsUnlabelledTrainingCompoundsTheNeighboursListLabelledOnes) {
  // Ethanol's row has no label (NA), chloroethane's an empty one.
  Dir.Write("unlabelled.csv", "id,smiles,label\nt1,CCO,NA\nt2,CCCl,\nt3,c1ccccc1,inactive\n");
  const ToolResult D = Run({"--slices", "domain", "--train", "unlabelled.csv", "--min-size", "1"});
  EXPECT_EQ(D.Status, 0) << D.Err;
  ASSERT_EQ(D.OutLines().size(), 2u);
  EXPECT_EQ(Head(D.OutLines()[1], 4), "1\tin domain\t5\t3");  // ethanol and benzene alike
  const ToolResult N = Run({"--neighbours", "c1", "--train", "unlabelled.csv"});
  EXPECT_EQ(N.Status, 0) << N.Err;
  EXPECT_EQ(N.OutLines(),
            (Lines{"id\tneighbour\tsimilarity\texperimental\tpredicted", "c1\tt3\t0.0000\tinactive\t"}));

  // An SD training set without a label item serves the domain, not the neighbours.
  Dir.Write("ethanol.sdf", kEthanolRecord);
  const ToolResult Sd = Run({"--slices", "domain", "--train", "ethanol.sdf", "--min-size", "1"});
  EXPECT_EQ(Sd.Status, 0) << Sd.Err;
  ASSERT_EQ(Sd.OutLines().size(), 3u);
  EXPECT_EQ(Head(Sd.OutLines()[1], 5), "1\tin domain\t2\t1\t0.5");
  const ToolResult SdN = Run({"--neighbours", "c1", "--train", "ethanol.sdf"});
  EXPECT_EQ(SdN.Status, 1);
  EXPECT_NE(SdN.Err.find("no label data item found"), std::string::npos) << SdN.Err;
}

TEST_F(WhyTool, AMissingLabelColumnIsNamedWithTheTrainingSetAndTheOption) {
  const ToolResult R = Run({"--neighbours", "c1", "--train", "train.csv", "--train-label", "99"});
  EXPECT_EQ(R.Status, 1);
  EXPECT_EQ(R.Out, "");
  EXPECT_NE(R.Err.find("Training set \""), std::string::npos) << R.Err;
  EXPECT_NE(R.Err.find("train.csv\": no column \"99\" (chosen with --train-label)"), std::string::npos)
      << R.Err;
  EXPECT_EQ(R.Err.find("experimental class"), std::string::npos) << R.Err;
  // A column named ignoring case, or by number, is there.
  for (const char* Label : {"LABEL", "2"})
    EXPECT_EQ(Run({"--neighbours", "c1", "--train", "train.csv", "--train-label", Label}).Status, 0) << Label;
}

// With no delay the progress line shows on any run, on a terminal only, not with --quiet, and
// is gone before anything else is printed.
TEST_F(WhyTool, ProgressShowsOnlyOnATerminalAndLeavesTheScreenAsWithout) {
  const ScopedEnv Delay("QUILLMARK_PROGRESS_AFTER_MS", "0");
  for (const Lines& Args : {Lines{"--cliffs"}, Lines{"--neighbours", "c3", "--train", "train.csv"}}) {
    const ToolResult Plain = Run(Args);
    EXPECT_EQ(Plain.Status, 0) << Plain.Err;
    EXPECT_EQ(Plain.Err.find('\r'), std::string::npos) << Plain.Err;
    Lines WithTable = Args;
    WithTable.insert(WithTable.begin(), "t.csv");
    const ToolResult Term = RunTool(WithTable, Dir.Path(), true);
    EXPECT_EQ(Term.Status, 0);
    EXPECT_EQ(Term.Out, Plain.Out);
    EXPECT_EQ(OnScreen(Term.Err), OnScreen(Plain.Err));
    const char* Stage =
        Args[0] == "--cliffs" ? "\rSearching similar pairs" : "\rReading the training set's structures";
    EXPECT_NE(Term.Err.find(Stage), std::string::npos) << Term.Err;
    WithTable.push_back("--quiet");
    const ToolResult Quiet = RunTool(WithTable, Dir.Path(), true);
    EXPECT_EQ(Quiet.Out, Plain.Out);
    EXPECT_EQ(OnScreen(Quiet.Err), OnScreen(Plain.Err));
    EXPECT_EQ(Quiet.Err.find("structures"), std::string::npos) << Quiet.Err;
  }
}

TEST_F(WhyTool, AnUnreadableTrainingSetIsAFileError) {
  const ToolResult R = Run({"--neighbours", "c1", "--train", "missing.csv"});
  EXPECT_EQ(R.Status, 1);
  EXPECT_NE(R.Err.find("missing.csv"), std::string::npos) << R.Err;
  Dir.Write("nosmiles.csv", "name,label\nx,active\n");
  const ToolResult N = Run({"--neighbours", "c1", "--train", "nosmiles.csv"});
  EXPECT_EQ(N.Status, 1);
  EXPECT_NE(N.Err.find("no SMILES column"), std::string::npos) << N.Err;
}

}  // namespace

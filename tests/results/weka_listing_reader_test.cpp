/*
 * Tests the reader for Weka prediction listings, both through readWekaText/readWekaListing and
 * through AnalysisSession::openText. The reader turns each "n:label" field into a zero-based class
 * and takes the structure file from a Relation line or from a .sdf file with the same name. Every
 * rejected input gives a "File ..., line N:" message and leaves the session empty. Distribution
 * listings keep their text labels and per-class probabilities.
 */
#include <gtest/gtest.h>

#include "class_labels.h"
#include "errors.h"
#include "table_checks.h"
#include "table_readers.h"
#include "testutil.h"

namespace {

using namespace results;

const char* const kHeader = "inst#,actual,predicted,error,prediction\n";
// The preamble comes before the header, and its Relation line names the structure file. The blank
// line at the end closes the prediction rows.
const std::string kExample = std::string("=== Run information ===\n\nRelation:     set1.sdf\n\n") + kHeader +
                             "1,1:active,1:active,,0.93\n"
                             "2,2:inactive,1:active,+,0.61\n"
                             "3,2:inactive,2:inactive,,\n"
                             "\n";

TEST(ReadWeka, ReadsTheExampleListing) {
  // "none.out" is only the name quoted in messages; the text is parsed straight from memory.
  const PredictionTable T = readWekaText("none.out", kExample);
  EXPECT_EQ(T.structureFile, "set1.sdf");
  EXPECT_EQ(T.classCount, 2);
  EXPECT_EQ(T.modelCount, 1);
  EXPECT_EQ(T.weights, (std::vector<double>{-1.0}));
  ASSERT_EQ(T.compounds.size(), 3u);
  // The file numbers classes from one and the table from zero, so "1:active" becomes 0 and
  // "2:inactive" becomes 1.
  const struct {
    int ID, Exp, Pred;
    double Conf;
  } Expected[] = {{1, 0, 0, 0.93}, {2, 1, 0, 0.61}, {3, 1, 1, 1.0}};
  for (const auto& E : Expected) {
    const Compound* R = FindID(T, E.ID);
    ASSERT_NE(R, nullptr);
    EXPECT_EQ(R->experimental, E.Exp) << E.ID;
    EXPECT_EQ(R->predicted, (std::vector<std::int32_t>{E.Pred})) << E.ID;
    EXPECT_EQ(R->confidence, (std::vector<double>{E.Conf})) << "an empty last field reads 1.0";
  }
  // The same text is read again through a session to check the cross-table invariants that a bare
  // PredictionTable does not carry.
  AnalysisSession S;
  S.openText("none.out", kExample, TableFormat::WekaListing);
  ExpectInvariants(S);
}

TEST(ReadWeka, LinesThatEndOrDoNotCount) {
  // A blank line ends the predictions; a later Relation line still counts, a second does not.
  PredictionTable T = readWekaText("none.out", std::string(kHeader) +
                                                   "1,1:a,1:a,,0.5\n2,3:c,2:b,+,0.4\n\n9,1:a,1:a,,0.5\n"
                                                   "Relation: late.sdf\nRelation: second.sdf\n");
  // Row 9 comes after the blank line, so only two rows are kept.
  EXPECT_EQ(T.compounds.size(), 2u);
  EXPECT_EQ(FindID(T, 9), nullptr);
  EXPECT_EQ(T.structureFile, "late.sdf");
  // The actual label 3:c sets three classes even though no prediction goes above 2.
  EXPECT_EQ(T.classCount, 3) << "the class count comes from the actual labels";

  TempDir D;
  // The line ends with CRLF and there is no Relation line.
  WriteFile(D / "run.out", std::string(kHeader) + "1,1:a,1:a,,0.5\r\n");
  WriteFile(D / "run.sdf", "");
  T = readWekaListing(D / "run.out");
  EXPECT_EQ(T.structureFile, D / "run.sdf") << "no Relation line: the same-name .sdf";
  EXPECT_EQ(T.compounds.size(), 1u);
}

TEST(ReadWeka, FailuresLeaveTheSessionEmpty) {
  const std::string H = kHeader;
  const struct {
    std::string Text;
    Fail Kind;
    const char* Message;
  } Cases[] = {
      {"Relation:\n" + H + "1,1:a,1:a,,0.5\n", Fail::List,
       "File \"none.out\", line 1: List index (1) out of bounds"},
      {"no header here\n1,1:a,1:a,,0.5\n", Fail::List,
       "File \"none.out\", line 3: List index (0) out of bounds"},
      {H + "\n1,1:a,1:a,,0.5\n", Fail::List, "File \"none.out\", line 3: List index (0) out of bounds"},
      {H, Fail::List, "File \"none.out\", line 2: List index (0) out of bounds"},
      {H + "1,1:a,1:a\n", Fail::List, "File \"none.out\", line 2: List index (4) out of bounds"},
      {"inst#     actual  predicted error prediction\n1 1:a 1:a  0.5\n", Fail::List,
       "File \"none.out\", line 3: List index (0) out of bounds"},  // the plain-text listing is not
                                                                    // recognised
      {H + "1,?,1:a,,0.5\n", Fail::Convert, "File \"none.out\", line 2: \"?\" is an invalid integer"},
      {H + "x,1:a,1:a,,0.5\n", Fail::Convert, "File \"none.out\", line 2: \"x\" is an invalid integer"},
      {H + "1,1:very active,1:very active,,0.9\n", Fail::Convert,
       "File \"none.out\", line 2: \"active\" is an invalid integer"},
      {H + "1,1:a,2:b,+,*0.9\n", Fail::Convert, "File \"none.out\", line 2: \"*0.9\" is an invalid float"},
      {H + "1,1:a,3:c,+,0.9\n2,2:b,2:b,,0.8\n", Fail::Format,
       "File \"none.out\", line 2: predicted class label \"3\" is beyond the actual classes 1..2"},
      {H + "1,1:a,2:b,+,0.9\n", Fail::Format,
       "File \"none.out\", line 2: predicted class label \"2\" is beyond the actual classes 1..1"},
      {H + "1,0:a,1:a,,0.9\n", Fail::Format,
       "File \"none.out\", line 2: actual class label \"0\" is not in 1..1000"},
      {H + "1,1:a,-2:a,,0.9\n", Fail::Format,
       "File \"none.out\", line 2: predicted class label \"-2\" is not in 1..1000"},
      {H + "1,-2147483648:a,1:a,,0.9\n", Fail::Format,
       "File \"none.out\", line 2: actual class label \"-2147483648\" is not in 1..1000"},
  };
  // Each case first loads the three-row example, so a failed open has to clear existing data
  // rather than just fail on an empty session.
  for (const auto& C : Cases) {
    AnalysisSession T;
    T.openText("none.out", kExample, TableFormat::WekaListing);
    ASSERT_EQ(T.compoundCount(), 3);
    const std::string Msg =
        FailureMessage(C.Kind, [&] { T.openText("none.out", C.Text, TableFormat::WekaListing); });
    EXPECT_EQ(Msg, C.Message) << "input:\n" << C.Text;
    ExpectEmptyAndConsistent(T);
  }
  // A file that does not exist raises FileOpenError, and its message includes the path.
  TempDir D;
  EXPECT_NE(MessageOf<FileOpenError>([&] { readWekaListing(D / "absent.out"); }).find(D / "absent.out"),
            std::string::npos);
}

}  // namespace

namespace {

TEST(ReadWeka, DistributionAndAttributeListingsKeepTheirLabels) {
  // -distribution: one probability per class, "*" on the predicted one; -p adds attributes.
  const std::string Distribution = "inst#,actual,predicted,error,distribution,,,name\n"
                                   "1,1:low,1:low,,*0.7,0.2,0.1,aspirin\n"
                                   "2,3:high,2:mid,+,0.1,*0.5,0.4,caffeine\n"
                                   "3,2:mid,2:mid,,0.3,*0.6,0.1,x\n";
  PredictionTable T = readWekaText("none.out", Distribution);
  // Labels are placed by their class number, not by the order they appear: "high" first shows up
  // in row 2 but is stored at index 2 because it is "3:high".
  EXPECT_EQ(T.classLabels, (std::vector<std::string>{"low", "mid", "high"}));
  ASSERT_TRUE(T.hasProbabilities(0));
  // Row 2 reads "3:high" as class 2 and "2:mid" as class 1, and its confidence is the starred
  // probability, 0.5.
  EXPECT_EQ(T.compounds[1].experimental, 2);
  EXPECT_EQ(T.compounds[1].predicted, (std::vector<std::int32_t>{1}));
  EXPECT_EQ(T.compounds[1].confidence, (std::vector<double>{0.5}));
  // The arguments are compound, model and class, so compound 1, class 2 is the third distribution
  // value, 0.4.
  EXPECT_EQ(T.probability(1, 0, 2), 0.4);
  EXPECT_EQ(T.probability(0, 0, 0), 0.7);
  EXPECT_EQ(findClass(T, "high"), 2) << "--class takes the label";

  // With a single prediction column, the extra name and weight columns are ignored and no
  // probabilities are stored.
  T = readWekaText("none.out", "inst#,actual,predicted,error,prediction,name,weight\n"
                               "1,1:low,2:mid,+,0.6,aspirin,180.2\n2,2:mid,2:mid,,0.9,x,1\n");
  EXPECT_EQ(T.classLabels, (std::vector<std::string>{"low", "mid"}));
  EXPECT_FALSE(T.hasProbabilities(0));
  EXPECT_EQ(T.compounds[0].confidence, (std::vector<double>{0.6}));

  // The classic listing keeps its class numbers.
  EXPECT_TRUE(readWekaText("none.out", kExample).classLabels.empty());

  // The header "distribution," gives two distribution columns, so two classes. A prediction of 3
  // is out of range, and a row with only one probability is missing field 5.
  const struct {
    std::string Text;
    const char* Fragment;
  } Bad[] = {
      {"inst#,actual,predicted,error,distribution,\n1,1:a,3:c,+,0.5,0.5\n", "beyond the 2 classes"},
      {"inst#,actual,predicted,error,distribution,\n1,1:a,1:a,,*1.5,0.5\n", "not a number from 0 to 1"},
      {"inst#,actual,predicted,error,distribution,\n1,1:a,1:a,,*0.5\n", "List index (5) out of bounds"},
  };
  // A read that does not throw counts as a failure. A thrown Error only needs to contain the
  // fragment.
  for (const auto& C : Bad) {
    try {
      readWekaText("none.out", C.Text);
      ADD_FAILURE() << C.Text;
    } catch (const Error& E) {
      EXPECT_NE(std::string(E.what()).find(C.Fragment), std::string::npos) << E.what();
    }
  }
}

}  // namespace

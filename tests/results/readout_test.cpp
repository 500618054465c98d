/*
 * Tests that reading a prediction listing fills the table from its Relation line and its
 * comma-separated predictions after the inst# header, and that a bad listing throws and leaves the
 * table empty. Most cases read from a string through ReadOutBuf. Real files are used only to show
 * the fallback structure file name and the error for a missing file.
 */
#include <gtest/gtest.h>

#include "errors.h"
#include "tblcheck.h"
#include "testutil.h"
#include "unitclstbl.h"

namespace {

const char* const kHeader = "inst#,actual,predicted,error,prediction\n";
// Labels are number:name with the number counted from 1, so 1:active is class 0 and 2:inactive is
// class 1. The third prediction has an empty confidence field.
const std::string kExample = std::string("=== Run information ===\n\nRelation:     set1.sdf\n\n") + kHeader +
                             "1,1:active,1:active,,0.93\n"
                             "2,2:inactive,1:active,+,0.61\n"
                             "3,2:inactive,2:inactive,,\n"
                             "\n";

TEST(ReadOut, ReadsTheExampleListing) {
  TClsTbl T;
  T.ReadOutBuf("none.out", kExample);
  EXPECT_EQ(T.FSDFFlenme, "set1.sdf");
  EXPECT_EQ(T.NCls(), 2);
  EXPECT_EQ(T.NPred(), 1);
  // A listing gives one model, and its weight is expected as the single value -1.0.
  EXPECT_EQ(T.Weights(), (TAofD{-1.0}));
  ASSERT_EQ(T.Count(), 3);
  const struct {
    int ID, Exp, Pred;
    double Conf;
  } Expected[] = {{1, 0, 0, 0.93}, {2, 1, 0, 0.61}, {3, 1, 1, 1.0}};
  for (const auto& E : Expected) {
    const TClsData* R = FindID(T, E.ID);
    ASSERT_NE(R, nullptr);
    EXPECT_EQ(R->Exp, E.Exp) << E.ID;
    EXPECT_EQ(R->Preds, (TAofI{E.Pred})) << E.ID;
    EXPECT_EQ(R->Confidence, (TAofD{E.Conf})) << "an empty last field reads 1.0";
  }
  ExpectInvariants(T);
}

TEST(ReadOut, LinesThatEndOrDoNotCount) {
  TClsTbl T;
  // A blank line ends the predictions; a later Relation line still counts, a second does not.
  T.ReadOutBuf("none.out", std::string(kHeader) +
                               "1,1:a,1:a,,0.5\n2,3:c,2:b,+,0.4\n\n9,1:a,1:a,,0.5\n"
                               "Relation: late.sdf\nRelation: second.sdf\n");
  EXPECT_EQ(T.Count(), 2);
  EXPECT_EQ(FindID(T, 9), nullptr);
  EXPECT_EQ(T.FSDFFlenme, "late.sdf");
  EXPECT_EQ(T.NCls(), 3) << "the class count comes from the actual labels";

  TTempDir D;
  // This line ends in CR LF and must still give one compound.
  WriteFile(D / "run.out", std::string(kHeader) + "1,1:a,1:a,,0.5\r\n");
  WriteFile(D / "run.sdf", "");
  T.ReadOut(D / "run.out");
  EXPECT_EQ(T.FSDFFlenme, D / "run.sdf") << "no Relation line: the same-name .sdf";
  EXPECT_EQ(T.Count(), 1);
}

TEST(ReadOut, FailuresLeaveTheTableEmpty) {
  const std::string H = kHeader;
  const struct {
    std::string Text;
    TFail Kind;
    const char* Message;
  } Cases[] = {
      {"Relation:\n" + H + "1,1:a,1:a,,0.5\n", TFail::List, "List index (1) out of bounds"},
      {"no header here\n1,1:a,1:a,,0.5\n", TFail::List, "List index (0) out of bounds"},
      {H + "\n1,1:a,1:a,,0.5\n", TFail::List, "List index (0) out of bounds"},
      {H, TFail::List, "List index (0) out of bounds"},
      {H + "1,1:a,1:a\n", TFail::List, "List index (4) out of bounds"},
      {"inst#     actual  predicted error prediction\n1 1:a 1:a  0.5\n", TFail::List,
       "List index (0) out of bounds"},  // the plain-text listing is not recognised
      {H + "1,?,1:a,,0.5\n", TFail::Convert, "\"?\" is an invalid integer"},
      {H + "x,1:a,1:a,,0.5\n", TFail::Convert, "\"x\" is an invalid integer"},
      {H + "1,1:very active,1:very active,,0.9\n", TFail::Convert, "\"active\" is an invalid integer"},
      {H + "1,1:a,2:b,+,*0.9\n", TFail::Convert, "\"*0.9\" is an invalid float"},
      {H + "1,1:a,3:c,+,0.9\n2,2:b,2:b,,0.8\n", TFail::Format,
       "Line 2: predicted class label \"3\" is beyond the actual classes 1..2"},
      {H + "1,1:a,2:b,+,0.9\n", TFail::Format, "Line 2: predicted class label \"2\" is beyond the actual classes 1..1"},
      {H + "1,0:a,1:a,,0.9\n", TFail::Format, "Line 2: actual class label \"0\" is not in 1..1000"},
      {H + "1,1:a,-2:a,,0.9\n", TFail::Format, "Line 2: predicted class label \"-2\" is not in 1..1000"},
      {H + "1,-2147483648:a,1:a,,0.9\n", TFail::Format,
       "Line 2: actual class label \"-2147483648\" is not in 1..1000"},
  };
  // Every case starts from a table that already holds the three compounds of the example, so the
  // test sees a failed read clear what was there, not just add nothing.
  for (const auto& C : Cases) {
    TClsTbl T;
    T.ReadOutBuf("none.out", kExample);
    ASSERT_EQ(T.Count(), 3);
    const std::string Msg = FailureMessage(C.Kind, [&] { T.ReadOutBuf("none.out", C.Text); });
    EXPECT_EQ(Msg, C.Message) << "input:\n" << C.Text;
    ExpectEmptyAndConsistent(T);
  }
  // A file that cannot be opened throws an open error whose message names the path.
  TTempDir D;
  TClsTbl T;
  EXPECT_NE(MessageOf<EFOpenError>([&] { T.ReadOut(D / "absent.out"); }).find(D / "absent.out"),
            std::string::npos);
}

}  // namespace

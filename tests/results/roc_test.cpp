/*
 * Tests ROC on the classification table, which fills the CSV lines of one class's curve for the
 * current model and returns the area. Scores are the confidence when the model predicted the class
 * and its negation otherwise, and compounds without a prediction are left out. The expected areas
 * here match a sum, over each rise of the false positive rate, of that rise times the sensitivity
 * before it. So a run of tied scores that moves both rates at once adds nothing for its own rise
 * in sensitivity.
 */
#include <gtest/gtest.h>

#include "errors.h"
#include "numtext.h"
#include "tblcheck.h"
#include "testutil.h"
#include "unitclstbl.h"

namespace {

const std::string kHead = "\"1-Specificity\";\"Selectivity\";\"Threshold\"";

// The seven compounds of the worked example as (exp, pred, confidence).
const char* const kSeven =
    "#Classes 2\n"
    "1 1 1 0.9\n2 1 1 0.8\n3 0 1 0.7\n4 1 1 0.6\n5 0 0 0.55\n6 1 0 0.7\n7 0 0 0.9\n";

// Returns the lines ROC wrote and hands back ROC's returned area through Auc.
std::vector<std::string> Curve(const TClsTbl& T, int Cls, double& Auc) {
  std::vector<std::string> L;
  Auc = T.ROC(Cls, L);
  return L;
}

TEST(ROC, WorkedExample) {
  TClsTbl T;
  T.ReadTxtBuf("x.txt", kSeven);
  double Auc = 0;
  EXPECT_EQ(Curve(T, 1, Auc),
            (std::vector<std::string>{kHead, "0;0;0.9", "0;0.25;0.9", "0;0.5;0.8",
                                      "0.333333333333333;0.5;0.7", "0.333333333333333;0.75;0.6",
                                      "0.666666666666667;0.75;-0.55", "0.666666666666667;1;-0.7",
                                      "1;1;-0.9"}));
  // Rises of 1/3 at 0.7, -0.55 and -0.9 follow sensitivities of 0.5, 0.75 and 1, and 1/6 + 1/4 +
  // 1/3 = 0.75.
  EXPECT_DOUBLE_EQ(Auc, 0.75);
}

TEST(ROC, WithoutConfidencesOneInnerPointAtTheModelsDecision) {
  TClsTbl T;
  T.ReadTxtBuf("x.txt", "#Classes 2\n1 1 1\n2 1 1\n3 0 1\n4 1 1\n5 0 0\n6 1 0\n7 0 0\n");
  double Auc = 0;
  // Three of four class-1 compounds and one of three others are predicted 1: the one inner
  // point is (1/3, 3/4) and the area 3/4 * 2/3.
  EXPECT_EQ(Curve(T, 1, Auc),
            (std::vector<std::string>{kHead, "0;0;1", "0.333333333333333;0.75;1", "1;1;-1"}));
  EXPECT_DOUBLE_EQ(Auc, 0.5);
}

TEST(ROC, DegenerateCurves) {
  const struct {
    const char* Table;
    int Cls;
    double Auc;
    std::vector<std::string> Lines;
    const char* Catches;
  } Cases[] = {
      {"#Classes 2\n1 1 1 0.9\n2 1 1 0.8\n3 0 0 0.9\n4 0 1 0.1\n", 1, 1.0,
       {kHead, "0;0;0.9", "0;0.5;0.9", "0;1;0.8", "0.5;1;0.1", "1;1;-0.9"},
       "a perfectly separating model has the area 1"},
      {"#Classes 2\n1 0 0 0.9\n2 0 1 0.8\n3 0 0 0.3\n", 1, 0.0,
       {kHead, "0;0;0.8", "0.333333333333333;0;0.8", "0.666666666666667;0;-0.3", "1;1;-0.9"},
       "no compound of the class: the sensitivity stays 0"},
      {"#Classes 2\n1 1 1 0.9\n2 1 0 0.8\n", 1, 0.0,
       {kHead, "0;0;0.9", "1;0.5;0.9", "1;1;-0.8"},
       "no compound outside the class: 1-SP stays 1"},
      {"#Classes 2\n1 1 1 0.5\n2 0 1 0.5\n3 1 1 0.5\n", 1, 0.0,
       {kHead, "0;0;0.5", "1;1;0.5"},
       "one score for all: no inner point, and a tie earns no credit"},
      {"#Classes 3\n1 1 0 0.2\n2 0 2 0.3\n3 1 2 0.4\n", 1, 0.5,
       {kHead, "0;0;-0.2", "0;0.5;-0.2", "1;0.5;-0.3", "1;1;-0.4"},
       "a model that never predicts the class ranks from its least confident other prediction"},
  };
  // In the tie case, the one step from (0,0) to (1,1) rises by 1 after sensitivity 0, giving area
  // 0. In the last case, the step from 0 to 1 comes after sensitivity 0.5.
  for (const auto& C : Cases) {
    TClsTbl T;
    T.ReadTxtBuf("x.txt", C.Table);
    double Auc = -1;
    EXPECT_EQ(Curve(T, C.Cls, Auc), C.Lines) << C.Catches;
    EXPECT_DOUBLE_EQ(Auc, C.Auc) << C.Catches;
  }
}

TEST(ROC, CompoundsWithoutPredictionTakeNoPart) {
  TClsTbl Plain, WithUnknown;
  Plain.ReadTxtBuf("x.txt", kSeven);
  WithUnknown.ReadTxtBuf("x.txt", std::string(kSeven) + "8 1 ? 0.99\n9 1 ? 0.5\n10 0 ? 0.7\n");
  double A = 0, B = 0;
  const auto L1 = Curve(Plain, 1, A);
  const auto L2 = Curve(WithUnknown, 1, B);
  EXPECT_EQ(L2, L1) << "counted in TP but not TPFN they would lift the sensitivity above 1";
  EXPECT_DOUBLE_EQ(B, A);
  // Nothing but compounds without prediction: a flat curve, area 0.
  TClsTbl None;
  None.ReadTxtBuf("x.txt", "#Classes 2\n1 1 ?\n2 0 ?\n");
  EXPECT_EQ(Curve(None, 1, A), (std::vector<std::string>{kHead, "0;0;0", "1;1;0"}));
  EXPECT_EQ(A, 0);
}

TEST(ROC, UsesTheCurrentModelAndLeavesTheTableAsItWas) {
  TClsTbl T;
  T.ReadTxtBuf("x.txt",
               "#Classes 2\n#Predictions 2\n"
               "1 1 0 1 0.9 0.9\n2 1 0 1 0.8 0.8\n3 0 0 1 0.7 0.7\n4 1 0 1 0.6 0.6\n"
               "5 0 1 0 0.55 0.55\n6 1 1 0 0.7 0.7\n7 0 1 0 0.9 0.9\n");
  ASSERT_TRUE(T.NextPred());  // model 1 is the worked example
  ASSERT_TRUE(T.SetCurrM(1, 1));
  // The items, the current cell table and FCurrM are saved so the test can see that ROC leaves
  // them as they were.
  std::vector<TClsData> Before;
  for (int I = 0; I < T.Count(); ++I) Before.push_back(*T.Items(I));
  const TCellTbl Cell = T.GetClsPrds();
  const int Pos = T.FCurrM;
  double A1 = 0, A2 = 0;
  const auto L1 = Curve(T, 1, A1);
  const auto L2 = Curve(T, 1, A2);
  EXPECT_DOUBLE_EQ(A1, 0.75);
  EXPECT_EQ(L1, L2) << "a second run gives the same curve";
  EXPECT_EQ(A1, A2);
  for (int I = 0; I < T.Count(); ++I) {
    EXPECT_EQ(T.Items(I)->ID, Before[I].ID);
    EXPECT_EQ(T.Items(I)->Confidence, Before[I].Confidence) << "scores must not stay in place of confidences";
  }
  ExpectInvariants(T);
  EXPECT_EQ(T.FCurrM, Pos);
  EXPECT_EQ(T.GetClsPrds().BMF, Cell.BMF);
  for (const auto& L : L1) EXPECT_EQ(L.find(";;"), std::string::npos);
  std::vector<std::string> Dummy;
  // Class 2 is beyond a two-class table, and an empty table rejects even class 0. Both messages
  // give the index.
  EXPECT_EQ(MessageOf<EListError>([&] { T.ROC(2, Dummy); }), "List index (2) out of bounds");
  TClsTbl Empty;
  EXPECT_EQ(MessageOf<EListError>([&] { Empty.ROC(0, Dummy); }), "List index (0) out of bounds");
}

}  // namespace

/*
 * Checks TClsTbl, which reads a text buffer of #Classes and #Predictions headers followed by
 * records of ID, experimental class, one prediction per model ('?' for none) and one confidence
 * per model. For the current model it sorts the records and keeps a confusion matrix and a cell
 * index of experimental by predicted class. One extra column takes the records without a
 * prediction, and each cell holds its count POP and its first and last sorted positions BMF and
 * BML. A cursor FCurrE, FCurrP, FCurrM browses one cell, and each model switch re-sorts and
 * rebuilds all of this, which ExpectInvariants checks.
 */
#include <gtest/gtest.h>

#include "errors.h"
#include "tblcheck.h"
#include "testutil.h"
#include "unitclstbl.h"

namespace {

// Three classes, two models. Model 0 puts IDs 1,2,3 into cell [0][0] (confidences 0.7, 0.2,
// 0.5), ID 4 alone into [1][2], ID 5 into the no-prediction column [2][3]; model 1 differs.
const char* const kTwoModels =
    "#Classes 3\n#Predictions 2\n"
    "1 0 0 1 0.7 0.9\n"
    "2 0 0 0 0.2 0.8\n"
    "3 0 0 0 0.5 0.1\n"
    "4 1 2 1 0.6 0.6\n"
    "5 2 ? 2 0.3 0.4\n";

TEST(ClsTbl, CellIndexOfModelZero) {
  TClsTbl T;
  T.ReadTxtBuf("x.txt", kTwoModels);
  ExpectInvariants(T);
  const TCellTbl C = T.ClsPrds()[0][0];
  EXPECT_EQ(C.POP, 3);
  EXPECT_EQ(C.BMF, 0);
  EXPECT_EQ(C.BML, 2);
  // The extra column sits at index 3, one past the three classes.
  EXPECT_EQ(T.ClsPrds()[2][3].POP, 1) << "\"?\" fills the no-prediction column";
  int Total = 0;
  for (const auto& Row : T.ClsStat.Confusion)
    for (int V : Row) Total += V;
  // There are five records but a total of 4, because ID 5 has no prediction from model 0.
  EXPECT_EQ(Total, 4) << "the no-prediction column is not part of the confusion matrix";
  EXPECT_EQ(T.FCurrE, 0);
  EXPECT_EQ(T.FCurrP, 0);
  EXPECT_EQ(T.FCurrM, 0);
}

TEST(ClsTbl, SingleCellTable) {
  TClsTbl T;
  T.ReadTxtBuf("x.txt", "#Classes 2\n1 1 1 0.3\n2 1 1 0.1\n3 1 1 0.2\n");
  // Rows and columns run to 2 so that the no-prediction column is covered; empty cells carry -1
  // for both positions.
  for (int E = 0; E <= 2; ++E)
    for (int P = 0; P <= 2; ++P) {
      const TCellTbl C = T.ClsPrds()[E][P];
      if (E == 1 && P == 1) {
        EXPECT_EQ(C.POP, 3);
        EXPECT_EQ(C.BMF, 0);
        EXPECT_EQ(C.BML, 2);
      } else {
        EXPECT_EQ(C.POP, 0);
        EXPECT_EQ(C.BMF, -1);
        EXPECT_EQ(C.BML, -1);
      }
    }
}

TEST(ClsTbl, BrowsingACellGoesFromLeastToMostConfident) {
  TClsTbl T;
  T.ReadTxtBuf("x.txt", kTwoModels);
  ASSERT_TRUE(T.SetCurrM(0, 0));
  std::vector<double> Seen{T.Items(T.FCurrM)->Confidence[0]};
  while (T.NextCurrM()) Seen.push_back(T.Items(T.FCurrM)->Confidence[0]);
  // Cell [0][0] holds IDs 2, 3 and 1, with confidences 0.2, 0.5 and 0.7, at positions 0 to 2.
  EXPECT_EQ(Seen, (std::vector<double>{0.2, 0.5, 0.7}));
  EXPECT_EQ(T.FCurrM, 2) << "NextCurrM stops at the cell's last record, not in the next cell";
  EXPECT_TRUE(T.PrevCurrM());
  EXPECT_TRUE(T.PrevCurrM());
  EXPECT_FALSE(T.PrevCurrM());
  EXPECT_EQ(T.FCurrM, 0);
  EXPECT_TRUE(T.LastCurrM());
  EXPECT_EQ(T.FCurrM, 2);
  EXPECT_TRUE(T.FirstCurrM());
  EXPECT_EQ(T.FCurrM, 0);
}

TEST(ClsTbl, CursorMovesThatAreNotPossible) {
  TClsTbl T;
  T.ReadTxtBuf("x.txt", kTwoModels);
  ASSERT_TRUE(T.SetCurrM(1, 2));  // a cell of one record
  const int Pos = T.FCurrM;
  EXPECT_FALSE(T.PrevCurrM());
  EXPECT_FALSE(T.NextCurrM());
  EXPECT_TRUE(T.FirstCurrM());
  EXPECT_EQ(T.FCurrM, Pos);
  EXPECT_TRUE(T.LastCurrM());
  EXPECT_EQ(T.FCurrM, Pos);
  // Empty cells and cells that do not exist leave the cursor as it was.
  const int Cases[][2] = {{0, 1}, {2, 2}, {3, 0}, {-1, 0}, {0, 4}, {0, -1}, {100, 100}};
  for (const auto& C : Cases) {
    EXPECT_FALSE(T.SetCurrM(C[0], C[1])) << C[0] << "," << C[1];
    EXPECT_EQ(T.FCurrM, Pos);
    EXPECT_EQ(T.FCurrE, 1);
    EXPECT_EQ(T.FCurrP, 2);
  }
  // A cursor set from outside onto no cell moves nowhere.
  T.FCurrE = 7;
  EXPECT_FALSE(T.NextCurrM());
  EXPECT_FALSE(T.FirstCurrM());
  EXPECT_EQ(T.GetClsPrds().BMF, -1);
}

TEST(ClsTbl, ModelSwitching) {
  TClsTbl T;
  T.ReadTxtBuf("x.txt", kTwoModels);
  ASSERT_TRUE(T.SetCurrM(1, 2));
  ASSERT_NE(T.FCurrM, 0);
  EXPECT_FALSE(T.PrevPred()) << "no model before the first";
  EXPECT_EQ(T.PredID(), 0);
  EXPECT_EQ(T.FCurrE, 1) << "a failed switch changes nothing";

  // Model 1 predicts ID 1 as class 1 and ID 5 as class 2, so [0][0] drops to 2, and [0][1] and
  // [2][2] get 1 each.
  ASSERT_TRUE(T.NextPred());
  EXPECT_EQ(T.PredID(), 1);
  EXPECT_EQ(T.FCurrM, 0) << "after a switch the cursor is on position 0";
  ExpectInvariants(T);
  EXPECT_EQ(T.ClsStat.Confusion[0][0], 2);
  EXPECT_EQ(T.ClsStat.Confusion[0][1], 1);
  EXPECT_EQ(T.ClsStat.Confusion[2][2], 1) << "model 1 does predict ID 5";
  EXPECT_FALSE(T.NextPred());
  EXPECT_FALSE(T.GotoPred(-1));
  EXPECT_FALSE(T.GotoPred(2));
  EXPECT_EQ(T.PredID(), 1);

  ASSERT_TRUE(T.GotoPred(0));
  ExpectInvariants(T);
  std::vector<int> Order;
  for (int I = 0; I < T.Count(); ++I) Order.push_back(T.Items(I)->ID);
  // Back on model 0 the sort is by experimental class, then prediction, then confidence ascending:
  // [0][0] gives 2, 3, 1, then ID 4 in [1][2] and ID 5 in the no-prediction column.
  EXPECT_EQ(Order, (std::vector<int>{2, 3, 1, 4, 5}));
  // Records equal in all three keys keep their file order, so going back is reproducible.
  TClsTbl U;
  // All three records have class 0 and prediction 0 on model 0 and no confidences, so only a
  // stable sort returns 3, 1, 2.
  U.ReadTxtBuf("x.txt", "#Classes 2\n#Predictions 2\n3 0 0 0\n1 0 0 1\n2 0 0 0\n");
  ASSERT_TRUE(U.NextPred());
  ASSERT_TRUE(U.PrevPred());
  EXPECT_EQ(U.Items(0)->ID, 3);
  EXPECT_EQ(U.Items(1)->ID, 1);
  EXPECT_EQ(U.Items(2)->ID, 2);
}

TEST(ClsTbl, SetPredIDAndSortOn) {
  TClsTbl T;
  T.ReadTxtBuf("x.txt", kTwoModels);
  // SetPredID only changes each record's PredID; the table's PredID moves with SortOn, which also
  // sorts by that model.
  T.SetPredID(1);
  EXPECT_EQ(T.PredID(), 0);
  EXPECT_EQ(T.Items(0)->PredID, 1);
  T.SortOn(1);
  EXPECT_EQ(T.PredID(), 1);
  // On model 1, cell [0][0] holds ID 2 (0.8) and ID 3 (0.1), so ID 3 comes first.
  EXPECT_EQ(T.Items(0)->ID, 3) << "sorted on model 1: [0][0] with the lowest confidence 0.1";
  EXPECT_EQ(MessageOf<EListError>([&] { T.SortOn(2); }), "List index (2) out of bounds");
}

TEST(ClsTbl, CompareFunctions) {
  auto Rec = [](int Exp, int Pred, double Conf, int PredID = 0) {
    TClsData R;
    R.Exp = Exp;
    R.PredID = PredID;
    R.Preds = {Pred, Pred};
    R.Confidence = {Conf, Conf};
    return R;
  };
  const struct {
    TClsData A, B;
    int Data, Conf;
  } Cases[] = {
      {Rec(0, 5, 0.9), Rec(1, 0, 0.1), -1, -1},  // experimental class first
      {Rec(1, 0, 0.9), Rec(1, 1, 0.1), -1, -1},  // then prediction
      {Rec(1, 1, 0.1), Rec(1, 1, 0.9), -1, 1},   // then confidence ascending; ROC descending
      {Rec(1, 1, 0.5), Rec(1, 1, 0.5), 0, 0},
      {Rec(2, 1, 0.5), Rec(1, 1, 0.5), 1, 0},
      {Rec(1, 1, 0.5, 1), Rec(1, 1, 0.4, 0), 1, -1},  // each record by its own PredID
  };
  // ClsDataCompare orders by class, then prediction, then confidence ascending; every
  // ClsConfCompare value here follows from confidence alone, descending, so equal confidences give
  // 0 even across classes (case five). Each record reads its prediction and confidence at its own
  // PredID.
  for (const auto& C : Cases) {
    EXPECT_EQ(ClsDataCompare(&C.A, &C.B), C.Data);
    EXPECT_EQ(ClsConfCompare(&C.A, &C.B), C.Conf);
  }
}

TEST(ClsTbl, CreateClearListAndWeights) {
  TClsTbl T;
  ExpectEmptyAndConsistent(T);
  T.ReadTxtBuf("x.txt", "#SDF a.sdf\n#Classes 2\n#Predictions 2\n#Weights 0.5 2\n1 0 1 0\n");
  T.Clear();
  ExpectEmptyAndConsistent(T);
  T.ReadTxtBuf("x.txt", kTwoModels);
  EXPECT_EQ(MessageOf<EListError>([&] { T.Items(5); }), "List index (5) out of bounds");
  EXPECT_EQ(MessageOf<EListError>([&] { T.Items(-1); }), "List index (-1) out of bounds");
  // Indexes 0 to 2 are valid after SetLengthWeight(3), so 3 and -1 throw below.
  T.SetLengthWeight(3);
  EXPECT_EQ(T.Weights(), (TAofD{1, 1, 1}));
  T.SetWeightVal(2, 0.0);
  EXPECT_EQ(T.GetWeightVal(2), 0.0);
  EXPECT_EQ(MessageOf<EListError>([&] { T.GetWeightVal(3); }), "List index (3) out of bounds");
  EXPECT_EQ(MessageOf<EListError>([&] { T.SetWeightVal(-1, 1); }), "List index (-1) out of bounds");
}

// A larger deterministic table: the invariants hold after the read and after every switch.
TEST(ClsTbl, InvariantsOnEveryModel) {
  std::string Text = "#Classes 4\n#Predictions 5\n";
  unsigned S = 12345;
  // A fixed-seed linear congruential generator that uses the bits above the lowest 16, so the
  // table is the same on every run.
  auto Rnd = [&](unsigned N) { return (S = S * 1103515245u + 12345u) / 65536u % N; };
  for (int ID = 1; ID <= 400; ++ID) {
    Text += std::to_string(ID) + " " + std::to_string(Rnd(4));
    for (int J = 0; J < 5; ++J) Text += Rnd(9) == 0 ? std::string(" ?") : " " + std::to_string(Rnd(4));
    for (int J = 0; J < 5; ++J) Text += " 0." + std::to_string(Rnd(10));  // many ties on purpose
    Text += "\n";
  }
  TClsTbl T;
  T.ReadTxtBuf("x.txt", Text);
  ExpectInvariants(T);
  for (int M : {3, 1, 4, 0, 2}) {
    ASSERT_TRUE(T.GotoPred(M));
    ExpectInvariants(T);
  }
}

}  // namespace

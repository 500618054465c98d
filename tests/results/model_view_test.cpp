/*
 * Tests the per-model view of a prediction table and the session cursor over it. Each model groups
 * compounds into cells by experimental class and predicted class, with one extra column for "?"
 * predictions, and orders each cell from least to most confident. The session moves a cursor
 * through those cells, switches models and jumps to a compound by ID. Moves that cannot be made
 * must return false and leave the cursor, cell and model as they were, and the invariants are
 * checked after each read and model switch.
 */
#include "model_view.h"

#include <gtest/gtest.h>

#include "errors.h"
#include "table_checks.h"
#include "table_readers.h"
#include "testutil.h"

namespace {

using namespace results;

// Three classes, two models. Model 0 puts IDs 1,2,3 into cell [0][0] (confidences 0.7, 0.2,
// 0.5), ID 4 alone into [1][2], ID 5 into the no-prediction column [2][3]; model 1 differs.
const char* const kTwoModels =
    "#Classes 3\n#Predictions 2\n"
    "1 0 0 1 0.7 0.9\n"
    "2 0 0 0 0.2 0.8\n"
    "3 0 0 0 0.5 0.1\n"
    "4 1 2 1 0.6 0.6\n"
    "5 2 ? 2 0.3 0.4\n";

// Reads the text in the tagged format under a fixed file name.
AnalysisSession Opened(const std::string& Text) {
  AnalysisSession S;
  S.openText("x.txt", Text, TableFormat::Tagged);
  return S;
}

TEST(ModelView, CellIndexOfModelZero) {
  const AnalysisSession T = Opened(kTwoModels);
  ExpectInvariants(T);
  // Positions are in model 0's browsing order: IDs 2, 3 and 1 fill positions 0 to 2.
  const CellRun C = T.modelView().cell(0, 0);
  EXPECT_EQ(C.count, 3);
  EXPECT_EQ(C.first, 0);
  EXPECT_EQ(C.last, 2);
  EXPECT_EQ(T.cellCount(2, 3), 1) << "\"?\" fills the no-prediction column";
  int Total = 0;
  for (const auto& Row : T.confusion())
    for (int V : Row) Total += V;
  EXPECT_EQ(Total, 4) << "the no-prediction column is not part of the confusion matrix";
  EXPECT_EQ(T.currentCell().experimental, 0);
  EXPECT_EQ(T.currentCell().predicted, 0);
  // positionInCell counts from 1; the cursor starts on ID 2, confidence 0.2.
  EXPECT_EQ(T.positionInCell(), 1);
  EXPECT_EQ(T.current().id, 2) << "the least confident compound of the first cell";
}

TEST(ModelView, SingleCellTable) {
  // Each line has one prediction, so all three compounds fall in cell [1][1].
  const ModelView V(readTaggedText("x.txt", "#Classes 2\n1 1 1 0.3\n2 1 1 0.1\n3 1 1 0.2\n"), 0);
  for (int E = 0; E <= 2; ++E)
    for (int P = 0; P <= 2; ++P) {
      const CellRun C = V.cell(E, P);
      if (E == 1 && P == 1) {
        EXPECT_EQ(C.count, 3);
        EXPECT_EQ(C.first, 0);
        EXPECT_EQ(C.last, 2);
      } else {
        EXPECT_EQ(C.count, 0);
        // An empty cell reports -1 for first and last.
        EXPECT_EQ(C.first, -1);
        EXPECT_EQ(C.last, -1);
      }
    }
  // Cells outside the matrix are empty, not out of bounds.
  for (const auto& Out : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{3, 0}, std::pair{0, 3}})
    EXPECT_EQ(V.cell(Out.first, Out.second).first, -1) << Out.first << "," << Out.second;
  // The cursor starts in the first cell that has compounds.
  Cursor K;
  K.reset(V);
  EXPECT_EQ(K.position(), 0);
  EXPECT_EQ(K.experimental(), 1);
  EXPECT_EQ(K.predicted(), 1);
}

TEST(ModelView, BrowsingACellGoesFromLeastToMostConfident) {
  AnalysisSession T = Opened(kTwoModels);
  ASSERT_TRUE(T.selectCell(0, 0));
  std::vector<double> Seen{T.current().confidence};
  while (T.nextInCell()) Seen.push_back(T.current().confidence);
  EXPECT_EQ(Seen, (std::vector<double>{0.2, 0.5, 0.7}));
  // After 0.2, 0.5 and 0.7, nextInCell returns false and the cursor stays at position 3.
  EXPECT_EQ(T.positionInCell(), 3) << "nextInCell stops at the cell's last compound, not in the next cell";
  EXPECT_EQ(T.current().id, 1);
  EXPECT_TRUE(T.previousInCell());
  EXPECT_TRUE(T.previousInCell());
  // The third step back fails at position 1.
  EXPECT_FALSE(T.previousInCell());
  EXPECT_EQ(T.positionInCell(), 1);
  EXPECT_TRUE(T.lastInCell());
  EXPECT_EQ(T.positionInCell(), 3);
  EXPECT_TRUE(T.firstInCell());
  EXPECT_EQ(T.positionInCell(), 1);
}

TEST(ModelView, CursorMovesThatAreNotPossible) {
  AnalysisSession T = Opened(kTwoModels);
  ASSERT_TRUE(T.selectCell(1, 2));  // a cell of one compound
  const std::int32_t Id = T.current().id;
  EXPECT_FALSE(T.previousInCell());
  EXPECT_FALSE(T.nextInCell());
  EXPECT_TRUE(T.firstInCell());
  EXPECT_EQ(T.current().id, Id);
  EXPECT_TRUE(T.lastInCell());
  EXPECT_EQ(T.current().id, Id);
  // Empty cells and cells that do not exist leave the cursor as it was.
  const int Cases[][2] = {{0, 1}, {2, 2}, {3, 0}, {-1, 0}, {0, 4}, {0, -1}, {100, 100}};
  // [0][1] and [2][2] are empty; the rest lie outside the 3 by 4 range.
  for (const auto& C : Cases) {
    EXPECT_FALSE(T.selectCell(C[0], C[1])) << C[0] << "," << C[1];
    EXPECT_EQ(T.current().id, Id);
    EXPECT_EQ(T.currentCell().experimental, 1);
    EXPECT_EQ(T.currentCell().predicted, 2);
  }
  // A cursor on no cell moves nowhere.
  const ModelView V(T.table(), 0);
  Cursor K;
  // With the cursor placed this way on V, every move below must fail and the position stay 0.
  K.moveTo(0, 7, 0);
  EXPECT_FALSE(K.next(V));
  EXPECT_FALSE(K.first(V));
  EXPECT_FALSE(K.last(V));
  EXPECT_FALSE(K.previous(V));
  EXPECT_EQ(K.position(), 0);
}

TEST(ModelView, ModelSwitching) {
  AnalysisSession T = Opened(kTwoModels);
  ASSERT_TRUE(T.selectCell(1, 2));
  ASSERT_NE(T.current().id, 2);
  EXPECT_FALSE(T.previousModel()) << "no model before the first";
  EXPECT_EQ(T.currentModel(), 0);
  EXPECT_EQ(T.currentCell().experimental, 1) << "a failed switch changes nothing";

  ASSERT_TRUE(T.nextModel());
  EXPECT_EQ(T.currentModel(), 1);
  EXPECT_EQ(T.current().id, BrowsingOrder(T).front()) << "after a switch the cursor is on the first compound";
  ExpectInvariants(T);
  // Model 1 predicts class 0 for IDs 2 and 3, class 1 for ID 1 and class 2 for ID 5.
  EXPECT_EQ(T.confusion()[0][0], 2);
  EXPECT_EQ(T.confusion()[0][1], 1);
  EXPECT_EQ(T.confusion()[2][2], 1) << "model 1 does predict ID 5";
  EXPECT_FALSE(T.nextModel());
  EXPECT_FALSE(T.selectModel(-1));
  EXPECT_FALSE(T.selectModel(2));
  EXPECT_EQ(T.currentModel(), 1);

  ASSERT_TRUE(T.selectModel(0));
  ExpectInvariants(T);
  // Cell [0][0] by confidence gives 2, 3, 1, then ID 4 in [1][2], then ID 5 in the no-prediction
  // column of row 2.
  EXPECT_EQ(BrowsingOrder(T), (std::vector<int>{2, 3, 1, 4, 5}));
  // Compounds equal in all three keys keep their file order, so going back is reproducible.
  AnalysisSession U = Opened("#Classes 2\n#Predictions 2\n3 0 0 0\n1 0 0 1\n2 0 0 0\n");
  // All three compounds sit in [0][0] under model 0 with nothing else to order them, so file order
  // 3, 1, 2 must come back after a switch away and back.
  ASSERT_TRUE(U.nextModel());
  ASSERT_TRUE(U.previousModel());
  EXPECT_EQ(BrowsingOrder(U), (std::vector<int>{3, 1, 2}));
}

TEST(ModelView, OrderOfAnyModelAndModelsThatDoNotExist) {
  const PredictionTable T = readTaggedText("x.txt", kTwoModels);
  const ModelView V(T, 1);
  EXPECT_EQ(V.model(), 1);
  // Model 1's cell [0][0] holds ID 2 at 0.8 and ID 3 at 0.1, so ID 3 comes first.
  EXPECT_EQ(T.compounds[static_cast<std::size_t>(V.compoundAt(0))].id, 3)
      << "ordered on model 1: [0][0] with the lowest confidence 0.1";
  // A model index out of range throws IndexError naming that index; a table with no models rejects
  // even 0.
  EXPECT_EQ(MessageOf<IndexError>([&] { ModelView(T, 2); }), "List index (2) out of bounds");
  EXPECT_EQ(MessageOf<IndexError>([&] { ModelView(T, -1); }), "List index (-1) out of bounds");
  EXPECT_EQ(MessageOf<IndexError>([&] { ModelView(PredictionTable{}, 0); }), "List index (0) out of bounds");
}

TEST(ModelView, EmptySessionAndGoingToACompound) {
  AnalysisSession T;
  ExpectEmptyAndConsistent(T);
  T.openText("x.txt", "#SDF a.sdf\n#Classes 2\n#Predictions 2\n#Weights 0.5 2\n1 0 1 0\n",
             TableFormat::Tagged);
  EXPECT_TRUE(T.isOpen());
  // Opening empty text throws and leaves the session empty, though a table was open before.
  EXPECT_THROW(T.openText("x.txt", "", TableFormat::Tagged), IndexError);
  ExpectEmptyAndConsistent(T);

  T.openText("x.txt", kTwoModels, TableFormat::Tagged);
  // goToCompound makes the compound's cell current, under the current model.
  ASSERT_TRUE(T.goToCompound(4));
  EXPECT_EQ(T.current().id, 4);
  EXPECT_EQ(T.currentCell().experimental, 1);
  EXPECT_EQ(T.currentCell().predicted, 2);
  EXPECT_EQ(T.positionInCell(), 1);
  ASSERT_TRUE(T.goToCompound(1));
  EXPECT_EQ(T.positionInCell(), 3);
  EXPECT_FALSE(T.goToCompound(99));
  EXPECT_EQ(T.current().id, 1) << "an unknown ID leaves the cursor";
  ASSERT_TRUE(T.nextModel());
  // The current model decides the cell: under model 1, ID 1 is in [0][1] with confidence 0.9.
  ASSERT_TRUE(T.goToCompound(1));
  EXPECT_EQ(T.currentCell().predicted, 1) << "model 1 predicts ID 1 as class 1";
  EXPECT_EQ(T.current().confidence, 0.9);
}

// A larger deterministic table: the invariants hold after the read and after every switch.
TEST(ModelView, InvariantsOnEveryModel) {
  std::string Text = "#Classes 4\n#Predictions 5\n";
  unsigned S = 12345;
  // A linear congruential generator with a fixed seed gives the same table on every run, taking
  // bits above the low sixteen.
  auto Rnd = [&](unsigned N) { return (S = S * 1103515245u + 12345u) / 65536u % N; };
  for (int ID = 1; ID <= 400; ++ID) {
    Text += std::to_string(ID) + " " + std::to_string(Rnd(4));
    // Roughly one prediction in nine is "?", so the no-prediction column gets filled.
    for (int J = 0; J < 5; ++J) Text += Rnd(9) == 0 ? std::string(" ?") : " " + std::to_string(Rnd(4));
    // Only ten confidence values exist, so ties test that equal compounds keep a stable order.
    for (int J = 0; J < 5; ++J) Text += " 0." + std::to_string(Rnd(10));  // many ties on purpose
    Text += "\n";
  }
  AnalysisSession T = Opened(Text);
  ExpectInvariants(T);
  // Switching in a scrambled order reaches each model from a different previous model.
  for (int M : {3, 1, 4, 0, 2}) {
    ASSERT_TRUE(T.selectModel(M));
    ExpectInvariants(T);
  }
}

}  // namespace

/*
 * Keeps classification records in file order, plus a permutation FOrder that groups them by cell
 * of the current model's confusion matrix. SortOn builds that permutation. FillClsPrds walks it to
 * record each cell's population and its first and last list positions, then copies the populations
 * into ClsStat. The cursor methods move FCurrM only inside the current cell's run. GotoPred
 * repeats all these steps for another model; after SortOn alone the cell index is stale until
 * FillClsPrds runs.
 */
#include "unitclstbl.h"

#include <algorithm>

#include "errors.h"

// Each record's keys come from its own PredID, so comparisons are consistent only after SetPredID
// has given every record the same model.
int ClsDataCompare(const TClsData* Item1, const TClsData* Item2) {
  if (Item1->Exp != Item2->Exp) return Item1->Exp < Item2->Exp ? -1 : 1;
  const std::int32_t P1 = Item1->Preds[Item1->PredID], P2 = Item2->Preds[Item2->PredID];
  if (P1 != P2) return P1 < P2 ? -1 : 1;
  const double C1 = Item1->Confidence[Item1->PredID], C2 = Item2->Confidence[Item2->PredID];
  if (C1 < C2) return -1;
  if (C1 > C2) return 1;
  return 0;
}

int ClsConfCompare(const TClsData* Item1, const TClsData* Item2) {
  const double C1 = Item1->Confidence[Item1->PredID], C2 = Item2->Confidence[Item2->PredID];
  if (C1 < C2) return 1;
  if (C1 > C2) return -1;
  return 0;
}

TClsTbl::TClsTbl() = default;
TClsTbl::~TClsTbl() = default;

const TClsData* TClsTbl::Items(int I) const {
  if (I < 0 || I >= Count()) throw EListError(I);
  return &FRecs[static_cast<std::size_t>(FOrder[static_cast<std::size_t>(I)])];
}

void TClsTbl::Clear() {
  // Swapping with empty vectors releases their storage as well as their contents.
  std::vector<TClsData>().swap(FRecs);
  std::vector<std::int32_t>().swap(FOrder);
  FNCls = 1;
  FNPred = 1;
  FPredID = 0;
  FCurrM = 1;
  FCurrE = -1;
  FCurrP = -1;
  FSDFFlenme.clear();
  FWeights.clear();
  FClsPrds.clear();
  // A stale matrix of the previous file must not outlive its records.
  ClsStat.Confusion.clear();
}

void TClsTbl::SetPredID(int ID) {
  for (TClsData& R : FRecs) R.PredID = ID;
}

void TClsTbl::SetLngthClsPrds() {
  const std::size_t N = static_cast<std::size_t>(FNCls) + 1;
  FClsPrds.assign(N, std::vector<TCellTbl>(N));
  InitClsPrds();
}

void TClsTbl::InitClsPrds() {
  for (auto& Row : FClsPrds)
    for (TCellTbl& C : Row) C = TCellTbl{};
}

void TClsTbl::SortOn(int ID) {
  // ID is checked before any record or state is touched.
  if (ID < 0 || ID >= FNPred) throw EListError(ID);
  FPredID = ID;
  SetPredID(ID);
  // The cell (Exp, prediction) is a small integer: bucket the records by cell in file order,
  // then sort each bucket by confidence. Compact keys instead of record pointers, and equal
  // keys keep file order, so the list order depends only on the file and the model, never on
  // earlier switches.
  struct TKey {
    double Conf;
    std::int32_t Idx;
  };
  const std::size_t N = FRecs.size();
  const std::size_t M = static_cast<std::size_t>(ID);
  // Side is FNCls + 1 because a prediction may be FNCls, which means none. With FNCls 2, Side is
  // 3, and a record of Exp 1 with no prediction falls in cell 1 * 3 + 2 = 5. Cell numbers grow
  // with Exp first, then with prediction, the same order as the first two keys of ClsDataCompare.
  const std::size_t Side = static_cast<std::size_t>(FNCls) + 1;
  std::vector<std::int32_t> Cell(N);
  std::vector<std::int32_t> Start(Side * Side + 1, 0);
  for (std::size_t I = 0; I < N; ++I) {
    Cell[I] = static_cast<std::int32_t>(static_cast<std::size_t>(FRecs[I].Exp) * Side +
                                        static_cast<std::size_t>(FRecs[I].Preds[M]));
    // Each count goes one slot up, so after the prefix sums below Start[C] is the first position
    // of cell C and Start[C + 1] is one past its last.
    ++Start[static_cast<std::size_t>(Cell[I]) + 1];
  }
  for (std::size_t C = 1; C < Start.size(); ++C) Start[C] += Start[C - 1];
  std::vector<TKey> Keys(N);
  {
    // Next holds the next free slot of each cell; filling the slots in file order keeps each
    // bucket in file order.
    std::vector<std::int32_t> Next(Start.begin(), Start.end() - 1);
    for (std::size_t I = 0; I < N; ++I)
      Keys[static_cast<std::size_t>(Next[static_cast<std::size_t>(Cell[I])]++)] = {
          FRecs[I].Confidence[M], static_cast<std::int32_t>(I)};
  }
  for (std::size_t C = 0; C + 1 < Start.size(); ++C)
    if (Start[C + 1] - Start[C] > 1)
      std::sort(Keys.begin() + Start[C], Keys.begin() + Start[C + 1], [](const TKey& A, const TKey& B) {
        // Idx breaks ties in confidence, so equal records keep file order.
        return A.Conf < B.Conf || (A.Conf == B.Conf && A.Idx < B.Idx);
      });
  FOrder.resize(N);
  for (std::size_t I = 0; I < N; ++I) FOrder[I] = Keys[I].Idx;
}

void TClsTbl::FillClsPrds() {
  if (Count() == 0) throw EListError(0);
  // The index is resized only when FNCls has changed since it was built.
  if (FClsPrds.size() != static_cast<std::size_t>(FNCls) + 1) SetLngthClsPrds();
  InitClsPrds();
  const std::size_t M = static_cast<std::size_t>(FPredID);
  const TClsData* First = Items(0);
  std::int32_t ExpOld = First->Exp, PredOld = First->Preds[M];
  FCurrE = ExpOld;
  FCurrP = PredOld;
  FCurrM = 0;
  // The first run starts at position 0. Later runs open where the cell changes, and the run just
  // left closes one position earlier.
  FClsPrds[ExpOld][PredOld].BMF = 0;
  const std::int32_t N = Count();
  for (std::int32_t I = 0; I < N; ++I) {
    const TClsData& R = FRecs[static_cast<std::size_t>(FOrder[static_cast<std::size_t>(I)])];
    const std::int32_t E = R.Exp, P = R.Preds[M];
    ++FClsPrds[E][P].POP;
    if (E != ExpOld || P != PredOld) {
      FClsPrds[ExpOld][PredOld].BML = I - 1;
      ExpOld = E;
      PredOld = P;
      FClsPrds[E][P].BMF = I;
    }
  }
  // Closes the last run at the final position.
  FClsPrds[ExpOld][PredOld].BML = N - 1;
  ClsStat.InitConfusion(FNCls);
  // Only the FNCls by FNCls part is copied, so the no-prediction column stays out of the matrix.
  for (std::int32_t E = 0; E < FNCls; ++E)
    for (std::int32_t P = 0; P < FNCls; ++P) ClsStat.Confusion[E][P] = FClsPrds[E][P].POP;
}

bool TClsTbl::GotoPred(int ID) {
  // An empty table (a failed read) has no model to switch to.
  if (ID < 0 || ID >= FNPred || Count() == 0) return false;
  SortOn(ID);
  InitClsPrds();
  FillClsPrds();
  return true;
}

// The bound check comes first, so a move past either end returns false without re-sorting.
bool TClsTbl::PrevPred() { return FPredID - 1 >= 0 && GotoPred(FPredID - 1); }
bool TClsTbl::NextPred() { return FPredID + 1 < FNPred && GotoPred(FPredID + 1); }

TCellTbl TClsTbl::GetClsPrds() const {
  // An unset or out-of-range cursor cell gives an empty cell rather than an error.
  if (FCurrE < 0 || FCurrP < 0 || static_cast<std::size_t>(FCurrE) >= FClsPrds.size() ||
      static_cast<std::size_t>(FCurrP) >= FClsPrds[FCurrE].size())
    return TCellTbl{};
  return FClsPrds[FCurrE][FCurrP];
}

bool TClsTbl::SetCurrM(int Exp, int Pred) {
  if (Exp < 0 || Pred < 0 || static_cast<std::size_t>(Exp) >= FClsPrds.size() ||
      static_cast<std::size_t>(Pred) >= FClsPrds[Exp].size())
    return false;
  const TCellTbl& C = FClsPrds[Exp][Pred];
  // A cell with no records (BMF -1) cannot become current.
  if (C.BMF < 0) return false;
  FCurrM = C.BMF;
  FCurrE = Exp;
  FCurrP = Pred;
  return true;
}

bool TClsTbl::FirstCurrM() {
  const TCellTbl C = GetClsPrds();
  if (C.BMF < 0) return false;
  FCurrM = C.BMF;
  return true;
}

bool TClsTbl::LastCurrM() {
  const TCellTbl C = GetClsPrds();
  if (C.BMF < 0) return false;
  FCurrM = C.BML;
  return true;
}

bool TClsTbl::PrevCurrM() {
  const TCellTbl C = GetClsPrds();
  // Moves stop at BMF and BML, the bounds of the current cell's run.
  if (C.BMF < 0 || FCurrM - 1 < C.BMF) return false;
  --FCurrM;
  return true;
}

bool TClsTbl::NextCurrM() {
  const TCellTbl C = GetClsPrds();
  if (C.BMF < 0 || FCurrM + 1 > C.BML) return false;
  ++FCurrM;
  return true;
}

// A zero or negative size gives an empty list.
void TClsTbl::SetLengthWeight(int Sze) { FWeights.assign(static_cast<std::size_t>(Sze > 0 ? Sze : 0), 1.0); }

double TClsTbl::GetWeightVal(int ID) const {
  if (ID < 0 || static_cast<std::size_t>(ID) >= FWeights.size()) throw EListError(ID);
  return FWeights[static_cast<std::size_t>(ID)];
}

void TClsTbl::SetWeightVal(int ID, double D) {
  if (ID < 0 || static_cast<std::size_t>(ID) >= FWeights.size()) throw EListError(ID);
  FWeights[static_cast<std::size_t>(ID)] = D;
}

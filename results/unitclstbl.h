// The classification table: compound records sorted so that every cell of the current model's
// confusion matrix is a contiguous run of the list, the cell index, the browsing cursor, model
// switching, the readers and the ROC analysis.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "roc_curve.h"
#include "unitclsstats.h"

using TAofI = std::vector<std::int32_t>;
using TAofD = std::vector<double>;

// One compound.
struct TClsData {
  std::int32_t ID = 0;      // 1-based record number in the structure file
  std::int32_t PredID = 0;  // the model whose prediction and confidence the sort keys use
  std::int32_t Exp = 0;     // experimental class, 0..FNCls-1
  TAofI Preds;              // per model: class 0..FNCls-1, or FNCls = no prediction
  TAofD Confidence;         // per model; 1.0 when the input gives none, 0.0 without prediction
};
using PTClsData = TClsData*;

// One cell of the current model's confusion matrix; BMF/BML are list positions, -1 when empty.
struct TCellTbl {
  std::int32_t POP = 0;
  std::int32_t BMF = -1;
  std::int32_t BML = -1;
};
using TAofCll2 = std::vector<std::vector<TCellTbl>>;

// Three-way compares for the list's sort (-1, 0, 1).
// Exp, then Preds[PredID], then Confidence[PredID], all ascending.
int ClsDataCompare(const TClsData* Item1, const TClsData* Item2);
// Descending Confidence[PredID].
int ClsConfCompare(const TClsData* Item1, const TClsData* Item2);

class TClsTbl {
public:
  TClsTbl();
  ~TClsTbl();
  TClsTbl(const TClsTbl&) = delete;
  TClsTbl& operator=(const TClsTbl&) = delete;

  // --- the list -----------------------------------------------------------------------------
  int Count() const { return static_cast<int>(FOrder.size()); }
  // The record at list position I; EListError "List index (I) out of bounds" outside 0..Count-1.
  const TClsData* Items(int I) const;

  // Disposes every record and resets the header, weights, cell index and cursor to their
  // initial values. ClsStat stays the same object.
  void Clear();

  // --- readers --------------------------------------------------------------------------------
  // Both clear the table first. On success the records are sorted on model 0, the cell index
  // and confusion matrix are built and the cursor is on position 0. On failure they throw
  // (EFOpenError, EListError, EConvertError, ETableFormatError) and leave the table cleared.
  void ReadTxt(const std::string& Nme);  // tagged prediction table
  void ReadOut(const std::string& Nme);  // Weka CSV prediction listing
  // The same from text already in memory; Nme only supplies the default structure file.
  void ReadTxtBuf(const std::string& Nme, std::string_view Text);
  void ReadOutBuf(const std::string& Nme, std::string_view Text);

  // --- header -----------------------------------------------------------------------------
  int NCls() const { return FNCls; }    // FNCls
  int NPred() const { return FNPred; }  // FNPred
  int PredID() const { return FPredID; }  // FPredID: the current model
  const TAofD& Weights() const { return FWeights; }  // FWeights
  const TAofCll2& ClsPrds() const { return FClsPrds; }  // [exp][pred], FNCls+1 square

  // Path of the structure (SD) file; empty = none. The window stores the user's choice here.
  std::string FSDFFlenme;
  // Cursor: list position of the current record, and the current cell (-1 = none). Writable:
  // the window sets them when it jumps to a compound by its ID.
  std::int32_t FCurrM = 1;
  std::int32_t FCurrE = -1;
  std::int32_t FCurrP = -1;

  // Confusion matrix and measures of the current model.
  TClsStats ClsStat;

  // --- model switching and index building ------------------------------------------------
  // Sets PredID of every record; FPredID is left alone.
  void SetPredID(int ID);
  // Sizes the cell index to FNCls+1 by FNCls+1, all empty.
  void SetLngthClsPrds();
  // Every cell to POP 0, BMF -1, BML -1.
  void InitClsPrds();
  // FPredID := ID, then sorts the list with ClsDataCompare on it; records equal in all three
  // keys stay in file order. Does not rebuild the index. EListError when ID is not a model.
  void SortOn(int ID);
  // Builds the cell index of the current (sorted) model, puts the cursor on position 0 and
  // copies the populations into ClsStat. EListError "List index (0) out of bounds" when empty.
  void FillClsPrds();
  // Switch the current model (re-sort, rebuild index and matrix, cursor to position 0).
  // False, and nothing changes, when there is no such model or the table is empty.
  bool PrevPred();
  bool NextPred();
  bool GotoPred(int ID);

  // --- cursor --------------------------------------------------------------------------------
  // The current cell; POP 0, BMF -1, BML -1 when there is none (or the cursor is out of range).
  TCellTbl GetClsPrds() const;
  // Makes cell [Exp][Pred] current with the cursor on its first record; false (cursor
  // unchanged) when the cell is empty or does not exist.
  bool SetCurrM(int Exp, int Pred);
  // Moves within the current cell; false and no move when that is not possible (also when
  // there is no current cell).
  bool FirstCurrM();
  bool LastCurrM();
  bool PrevCurrM();
  bool NextCurrM();

  // --- weights (majority vote) ---------------------------------------------------------------
  // Sze entries, each 1.0.
  void SetLengthWeight(int Sze);
  // EListError outside 0..length-1.
  double GetWeightVal(int ID) const;
  void SetWeightVal(int ID, double D);

  // --- ROC -----------------------------------------------------------------------------------
  // Class Cls against the rest under the current model: appends the curve (header, points) to
  // SLROC and returns the area under it. Compounds without a prediction of the current model
  // take no part. The table is not changed. EListError when Cls is outside 0..FNCls-1 or the
  // table is empty.
  double ROC(int Cls, std::vector<std::string>& SLROC) const;
  results::RocCurve RocCurveOf(int Cls) const;

private:
  std::int32_t FNCls = 1;
  std::int32_t FNPred = 1;
  std::int32_t FPredID = 0;
  TAofD FWeights;
  TAofCll2 FClsPrds;
  // Records in file order; they never move once read, so pointers to them stay valid until
  // the next Clear. The list order is the permutation FOrder.
  std::vector<TClsData> FRecs;
  std::vector<std::int32_t> FOrder;
};

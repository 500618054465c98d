// Checks of the table's state shared by the reader and table tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "errors.h"
#include "unitclstbl.h"

inline const TClsData* FindID(const TClsTbl& T, int ID) {
  for (int I = 0; I < T.Count(); ++I)
    if (T.Items(I)->ID == ID) return T.Items(I);
  return nullptr;
}

// The table after Create, Clear or a failed read: nothing left that a click could act on.
inline void ExpectEmptyAndConsistent(TClsTbl& T) {
  EXPECT_EQ(T.Count(), 0);
  EXPECT_EQ(T.NCls(), 1);
  EXPECT_EQ(T.NPred(), 1);
  EXPECT_EQ(T.PredID(), 0);
  EXPECT_EQ(T.FSDFFlenme, "");
  EXPECT_TRUE(T.Weights().empty());
  EXPECT_TRUE(T.ClsPrds().empty());
  EXPECT_TRUE(T.ClsStat.Confusion.empty());
  EXPECT_EQ(T.FCurrM, 1);
  EXPECT_EQ(T.FCurrE, -1);
  EXPECT_EQ(T.FCurrP, -1);
  const TCellTbl C = T.GetClsPrds();
  EXPECT_EQ(C.POP, 0);
  EXPECT_EQ(C.BMF, -1);
  EXPECT_EQ(C.BML, -1);
  // Every move a user can trigger does nothing.
  EXPECT_FALSE(T.SetCurrM(0, 0));
  EXPECT_FALSE(T.FirstCurrM());
  EXPECT_FALSE(T.LastCurrM());
  EXPECT_FALSE(T.PrevCurrM());
  EXPECT_FALSE(T.NextCurrM());
  EXPECT_FALSE(T.PrevPred());
  EXPECT_FALSE(T.NextPred());
  EXPECT_FALSE(T.GotoPred(0));
  EXPECT_EQ(T.FCurrM, 1);
}

// Sort order, PredID, cell index and confusion matrix of the current model.
inline void ExpectInvariants(const TClsTbl& T) {
  const int N = T.NCls(), M = T.PredID();
  for (int I = 0; I < T.Count(); ++I) {
    const TClsData* R = T.Items(I);
    ASSERT_EQ(R->PredID, M) << "position " << I;
    ASSERT_GE(R->Exp, 0);
    ASSERT_LT(R->Exp, N);
    ASSERT_GE(R->Preds[M], 0);
    ASSERT_LE(R->Preds[M], N);
    if (I > 0) {
      ASSERT_LE(ClsDataCompare(T.Items(I - 1), R), 0) << "unsorted at " << I;
    }
  }
  ASSERT_EQ(T.ClsPrds().size(), static_cast<std::size_t>(N + 1));
  ASSERT_EQ(T.ClsStat.NCls(), N);
  for (int E = 0; E <= N; ++E)
    for (int P = 0; P <= N; ++P) {
      const TCellTbl& C = T.ClsPrds()[E][P];
      int Pop = 0;
      for (int I = 0; I < T.Count(); ++I) {
        const TClsData* R = T.Items(I);
        if (R->Exp == E && R->Preds[M] == P) {
          ++Pop;
          ASSERT_GE(I, C.BMF);
          ASSERT_LE(I, C.BML);
        }
      }
      ASSERT_EQ(C.POP, Pop) << E << "," << P;
      if (Pop == 0) {
        ASSERT_EQ(C.BMF, -1);
        ASSERT_EQ(C.BML, -1);
      } else {
        ASSERT_EQ(C.BML - C.BMF + 1, Pop);
      }
      if (E < N && P < N) {
        ASSERT_EQ(T.ClsStat.Confusion[E][P], Pop);
      }
    }
}

// The kinds of reader failure the failure tables expect.
enum class TFail { List, Convert, Format };

// The message of the failure of kind K that F throws ("" when it throws none of that kind).
template <class Fn>
std::string FailureMessage(TFail K, Fn&& F) {
  try {
    F();
  } catch (const EListError& E) {
    if (K == TFail::List) return E.what();
  } catch (const EConvertError& E) {
    if (K == TFail::Convert) return E.what();
  } catch (const ETableFormatError& E) {
    if (K == TFail::Format) return E.what();
  }
  return "";
}

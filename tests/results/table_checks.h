// Checks of a read table and a session's state shared by the reader, view and session tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "analysis_session.h"
#include "errors.h"

inline const results::Compound* FindID(const results::PredictionTable& T, int ID) {
  for (const results::Compound& C : T.compounds)
    if (C.id == ID) return &C;
  return nullptr;
}

// IDs in browsing order of the session's current model.
inline std::vector<int> BrowsingOrder(const results::AnalysisSession& S) {
  std::vector<int> Ids;
  for (int I = 0; I < S.modelView().size(); ++I)
    Ids.push_back(S.table().compounds[static_cast<std::size_t>(S.modelView().compoundAt(I))].id);
  return Ids;
}

// A session before any table, or after a failed read: nothing left that a click could act on.
inline void ExpectEmptyAndConsistent(results::AnalysisSession& S) {
  EXPECT_FALSE(S.isOpen());
  EXPECT_EQ(S.compoundCount(), 0);
  EXPECT_EQ(S.classCount(), 1);
  EXPECT_EQ(S.modelCount(), 1);
  EXPECT_EQ(S.currentModel(), 0);
  EXPECT_EQ(S.structureFile(), "");
  EXPECT_TRUE(S.table().weights.empty());
  EXPECT_TRUE(S.confusion().empty());
  EXPECT_FALSE(S.currentCell().valid());
  EXPECT_EQ(S.positionInCell(), 0);
  EXPECT_EQ(S.cellCount(0, 0), 0);
  // Every move a user can trigger does nothing.
  EXPECT_FALSE(S.selectCell(0, 0));
  EXPECT_FALSE(S.firstInCell());
  EXPECT_FALSE(S.lastInCell());
  EXPECT_FALSE(S.previousInCell());
  EXPECT_FALSE(S.nextInCell());
  EXPECT_FALSE(S.previousModel());
  EXPECT_FALSE(S.nextModel());
  EXPECT_FALSE(S.selectModel(0));
  EXPECT_FALSE(S.goToCompound(1));
  EXPECT_THROW(S.current(), results::Error);
  EXPECT_FALSE(S.isOpen());
}

// Browsing order, cell index and confusion matrix of the current model.
inline void ExpectInvariants(const results::AnalysisSession& S) {
  const results::PredictionTable& T = S.table();
  const results::ModelView& V = S.modelView();
  const int N = T.classCount, M = S.currentModel();
  ASSERT_EQ(V.model(), M);
  ASSERT_EQ(V.size(), static_cast<int>(T.compounds.size()));
  std::vector<bool> Seen(T.compounds.size());
  for (int I = 0; I < V.size(); ++I) {
    const std::int32_t K = V.compoundAt(I);
    ASSERT_GE(K, 0);
    ASSERT_LT(K, V.size());
    ASSERT_FALSE(Seen[static_cast<std::size_t>(K)]) << "position " << I << " repeats a compound";
    Seen[static_cast<std::size_t>(K)] = true;
    const results::Compound& R = T.compounds[static_cast<std::size_t>(K)];
    ASSERT_GE(R.experimental, 0);
    ASSERT_LT(R.experimental, N);
    ASSERT_GE(R.predicted[M], 0);
    ASSERT_LE(R.predicted[M], N);
    if (I > 0) {
      const std::int32_t J = V.compoundAt(I - 1);
      const results::Compound& Q = T.compounds[static_cast<std::size_t>(J)];
      // Experimental class, prediction, confidence, then file order.
      ASSERT_LT(std::make_tuple(Q.experimental, Q.predicted[M], Q.confidence[M], J),
                std::make_tuple(R.experimental, R.predicted[M], R.confidence[M], K))
          << "unsorted at " << I;
    }
  }
  ASSERT_EQ(S.confusion().size(), static_cast<std::size_t>(N));
  for (int E = 0; E <= N; ++E)
    for (int P = 0; P <= N; ++P) {
      const results::CellRun C = V.cell(E, P);
      int Pop = 0;
      for (int I = 0; I < V.size(); ++I) {
        const results::Compound& R = T.compounds[static_cast<std::size_t>(V.compoundAt(I))];
        if (R.experimental == E && R.predicted[M] == P) {
          ++Pop;
          ASSERT_GE(I, C.first);
          ASSERT_LE(I, C.last);
        }
      }
      ASSERT_EQ(C.count, Pop) << E << "," << P;
      ASSERT_EQ(S.cellCount(E, P), Pop) << E << "," << P;
      if (Pop == 0) {
        ASSERT_EQ(C.first, -1);
        ASSERT_EQ(C.last, -1);
      } else {
        ASSERT_EQ(C.last - C.first + 1, Pop);
      }
      if (E < N && P < N) {
        ASSERT_EQ(S.confusion()[E][P], Pop);
      }
    }
}

// The kinds of reader failure the failure tables expect.
enum class Fail { List, Convert, Format };

// The message of the failure of kind K that F throws ("" when it throws none of that kind).
template <class Fn>
std::string FailureMessage(Fail K, Fn&& F) {
  try {
    F();
  } catch (const results::IndexError& E) {
    if (K == Fail::List) return E.what();
  } catch (const results::ConvertError& E) {
    if (K == Fail::Convert) return E.what();
  } catch (const results::TableFormatError& E) {
    if (K == Fail::Format) return E.what();
  }
  return "";
}

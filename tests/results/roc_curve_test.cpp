/*
 * Tests the ROC curve an analysis session computes for one class of the current model, and the CSV
 * lines made from that curve. A compound's score is its confidence when the model predicted the
 * class and the negated confidence otherwise. Compounds are passed from the highest score down,
 * and each line gives the false positive rate, the sensitivity and the score at that step. Fixed
 * examples pin exact lines and areas. A randomized test checks the area against a pair count and
 * against the trapezoids under the file, and another compares the run-based curve with one built
 * from an explicit ranking.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "errors.h"
#include "number_text.h"
#include "table_checks.h"
#include "testutil.h"

namespace {

using namespace results;

const std::string kHead = "\"1-Specificity\";\"Selectivity\";\"Threshold\"";

// The seven compounds of the worked example as (exp, pred, confidence).
const char* const kSeven =
    "#Classes 2\n"
    "1 1 1 0.9\n2 1 1 0.8\n3 0 1 0.7\n4 1 1 0.6\n5 0 0 0.55\n6 1 0 0.7\n7 0 0 0.9\n";

// Returns the CSV lines of the curve for Cls, checks that the curve is labelled with that class,
// and hands back its area through Auc.
std::vector<std::string> Curve(const AnalysisSession& T, int Cls, double& Auc) {
  const RocCurve C = T.rocCurve(Cls);
  EXPECT_EQ(C.cls, Cls);
  Auc = C.area;
  return rocCsvLines(C);
}

AnalysisSession Opened(const std::string& Text) {
  AnalysisSession S;
  S.openText("x.txt", Text, TableFormat::Tagged);
  return S;
}

TEST(ROC, WorkedExample) {
  const AnalysisSession T = Opened(kSeven);
  double Auc = 0;
  // Scores for class 1 in falling order are 0.9, 0.8, 0.7, 0.6, -0.55, -0.7 and -0.9, with class
  // members at 0.9, 0.8, 0.6 and -0.7. Each member raises the sensitivity by 1/4 and each other
  // compound raises the false positive rate by 1/3.
  EXPECT_EQ(Curve(T, 1, Auc), (std::vector<std::string>{
                                  kHead, "0;0;0.9", "0;0.25;0.9", "0;0.5;0.8", "0.333333333333333;0.5;0.7",
                                  "0.333333333333333;0.75;0.6", "0.666666666666667;0.75;-0.55",
                                  "0.666666666666667;1;-0.7", "1;1;-0.9"}));
  // Of the 4 * 3 member-versus-other pairs, the member scores higher in 3 + 3 + 2 + 1 = 9, and
  // 9/12 = 0.75.
  EXPECT_DOUBLE_EQ(Auc, 0.75);
}

TEST(ROC, WithoutConfidencesOneInnerPointAtTheModelsDecision) {
  // With no confidence column, each confidence reads as 1, so the only scores are 1 and -1.
  const AnalysisSession T = Opened("#Classes 2\n1 1 1\n2 1 1\n3 0 1\n4 1 1\n5 0 0\n6 1 0\n7 0 0\n");
  double Auc = 0;
  // Three of four class-1 compounds and one of three others are predicted 1: the one inner
  // point is (1/3, 3/4), and the trapezoids under (0,0) (1/3,3/4) (1,1) give
  // 1/3 * 3/8 + 2/3 * 7/8 = 17/24 (roc_auc_score of the same scores).
  EXPECT_EQ(Curve(T, 1, Auc),
            (std::vector<std::string>{kHead, "0;0;1", "0.333333333333333;0.75;1", "1;1;-1"}));
  EXPECT_DOUBLE_EQ(Auc, 17.0 / 24);
}

TEST(ROC, DegenerateCurves) {
  const struct {
    const char* Table;
    int Cls;
    double Auc;
    std::vector<std::string> Lines;
    const char* Catches;
  } Cases[] = {
      {"#Classes 2\n1 1 1 0.9\n2 1 1 0.8\n3 0 0 0.9\n4 0 1 0.1\n",
       1,
       1.0,
       {kHead, "0;0;0.9", "0;0.5;0.9", "0;1;0.8", "0.5;1;0.1", "1;1;-0.9"},
       "a perfectly separating model has the area 1"},
      {"#Classes 2\n1 0 0 0.9\n2 0 1 0.8\n3 0 0 0.3\n",
       1,
       0.0,
       {kHead, "0;0;0.8", "0.333333333333333;0;0.8", "0.666666666666667;0;-0.3", "1;1;-0.9"},
       "no compound of the class: the sensitivity stays 0, and the undefined area shows as 0"},
      {"#Classes 2\n1 1 1 0.9\n2 1 0 0.8\n",
       1,
       0.0,
       {kHead, "0;0;0.9", "1;0.5;0.9", "1;1;-0.8"},
       "no compound outside the class: 1-SP stays 1, and the undefined area shows as 0"},
      {"#Classes 2\n1 1 1 0.5\n2 0 1 0.5\n3 1 1 0.5\n",
       1,
       0.5,
       {kHead, "0;0;0.5", "1;1;0.5"},
       "one score for all: no inner point, and a tie counts half"},
      {"#Classes 3\n1 1 0 0.2\n2 0 2 0.3\n3 1 2 0.4\n",
       1,
       0.5,
       {kHead, "0;0;-0.2", "0;0.5;-0.2", "1;0.5;-0.3", "1;1;-0.4"},
       "a model that never predicts the class ranks from its least confident other prediction"},
  };
  // In the first case the members score 0.9 and 0.8 and the others 0.1 and -0.9, so every pair is
  // won. In the tie case both pairs tie, giving 2 * 0.5 / 2 = 0.5. In the three-class case -0.2
  // beats -0.3 and -0.4 loses to it, giving 1/2.
  for (const auto& C : Cases) {
    const AnalysisSession T = Opened(C.Table);
    double Auc = -1;
    EXPECT_EQ(Curve(T, C.Cls, Auc), C.Lines) << C.Catches;
    EXPECT_DOUBLE_EQ(Auc, C.Auc) << C.Catches;
  }
}

TEST(ROC, CompoundsWithoutPredictionTakeNoPart) {
  AnalysisSession Plain, WithUnknown;
  Plain.openText("x.txt", kSeven, TableFormat::Tagged);
  WithUnknown.openText("x.txt", std::string(kSeven) + "8 1 ? 0.99\n9 1 ? 0.5\n10 0 ? 0.7\n",
                       TableFormat::Tagged);
  double A = 0, B = 0;
  const auto L1 = Curve(Plain, 1, A);
  const auto L2 = Curve(WithUnknown, 1, B);
  EXPECT_EQ(L2, L1) << "counted in TP but not TPFN they would lift the sensitivity above 1";
  EXPECT_DOUBLE_EQ(B, A);
  // Nothing but compounds without prediction: a flat curve, area 0.
  AnalysisSession None;
  None.openText("x.txt", "#Classes 2\n1 1 ?\n2 0 ?\n", TableFormat::Tagged);
  EXPECT_EQ(Curve(None, 1, A), (std::vector<std::string>{kHead, "0;0;0", "1;1;0"}));
  EXPECT_EQ(A, 0);
}

TEST(ROC, UsesTheCurrentModelAndLeavesTheTableAsItWas) {
  AnalysisSession T;
  T.openText("x.txt",
             "#Classes 2\n#Predictions 2\n"
             "1 1 0 1 0.9 0.9\n2 1 0 1 0.8 0.8\n3 0 0 1 0.7 0.7\n4 1 0 1 0.6 0.6\n"
             "5 0 1 0 0.55 0.55\n6 1 1 0 0.7 0.7\n7 0 1 0 0.9 0.9\n",
             TableFormat::Tagged);
  ASSERT_TRUE(T.nextModel());  // model 1 is the worked example
  ASSERT_TRUE(T.selectCell(1, 1));
  ASSERT_TRUE(T.nextInCell());
  // Snapshots of the compounds, browsing order, position in the cell and current compound let the
  // test see that computing a curve leaves all of them unchanged.
  const std::vector<Compound> Before = T.table().compounds;
  const std::vector<int> Order = BrowsingOrder(T);
  const int Pos = T.positionInCell();
  const std::int32_t Id = T.current().id;
  double A1 = 0, A2 = 0;
  const auto L1 = Curve(T, 1, A1);
  const auto L2 = Curve(T, 1, A2);
  EXPECT_DOUBLE_EQ(A1, 0.75);
  EXPECT_EQ(L1, L2) << "a second run gives the same curve";
  EXPECT_EQ(A1, A2);
  for (std::size_t I = 0; I < Before.size(); ++I) {
    EXPECT_EQ(T.table().compounds[I].id, Before[I].id);
    EXPECT_EQ(T.table().compounds[I].confidence, Before[I].confidence)
        << "scores must not stay in place of confidences";
  }
  EXPECT_EQ(BrowsingOrder(T), Order);
  ExpectInvariants(T);
  EXPECT_EQ(T.positionInCell(), Pos);
  EXPECT_EQ(T.current().id, Id);
  EXPECT_EQ(T.currentCell().experimental, 1);
  EXPECT_EQ(T.currentCell().predicted, 1);
  for (const auto& L : L1) EXPECT_EQ(L.find(";;"), std::string::npos);
  // Class 2 is outside a two-class table, and the message names it as the index.
  EXPECT_EQ(MessageOf<IndexError>([&] { T.rocCurve(2); }), "List index (2) out of bounds");
  EXPECT_EQ(MessageOf<IndexError>([&] { rocCurve(T.table(), 2, 0); }), "List index (2) out of bounds")
      << "a model the table does not have";
  AnalysisSession Empty;
  // An empty session has no table, so even class 0 is out of bounds.
  EXPECT_EQ(MessageOf<IndexError>([&] { Empty.rocCurve(0); }), "List index (0) out of bounds");
}

// Over many small generated tables (few distinct confidences, so ties between the class and the
// rest are common; some "?"), for every model and class: the area is the share of (class, other)
// pairs in which the class compound scores higher, a tie counting half (the Mann-Whitney form of
// roc_auc_score), it is the trapezoid area under the points of the ROC file, and the curve climbs
// from (0, 0) to (1, 1) without ever leaving the unit square.
TEST(ROC, AreaIsTheShareOfWinningPairsWithTiesHalfAndTheAreaUnderTheFile) {
  // A fixed seed keeps the generated tables the same from run to run.
  std::mt19937 Gen(20261212);
  auto Pick = [&](int N) { return static_cast<int>(Gen() % static_cast<unsigned>(N)); };
  for (int Round = 0; Round < 300; ++Round) {
    const int NCls = 2 + Pick(3), NPred = 1 + Pick(3), Count = 1 + Pick(12);
    std::string Text = "#Classes " + std::to_string(NCls) + "\n#Predictions " + std::to_string(NPred) + "\n";
    for (int I = 0; I < Count; ++I) {
      Text += std::to_string(I + 1) + " " + std::to_string(Pick(NCls));
      for (int J = 0; J < NPred; ++J) {
        // A draw of NCls stands for no prediction and is written as "?". The table then holds it
        // as the class count itself, which the skip below relies on.
        const int P = Pick(NCls + 1);
        Text += P == NCls ? " ?" : " " + std::to_string(P);
      }
      // Confidences are only 0.1 to 0.4, so members and others often tie.
      for (int J = 0; J < NPred; ++J) Text += " 0." + std::to_string(1 + Pick(4));
      Text += "\n";
    }
    AnalysisSession T;
    T.openText("x.txt", Text, TableFormat::Tagged);
    for (int M = 0; M < NPred; ++M) {
      ASSERT_TRUE(T.selectModel(M));
      for (int Cls = 0; Cls < NCls; ++Cls) {
        std::vector<std::pair<double, bool>> Scored;  // (score, in class) of predicted compounds
        for (const Compound& R : T.table().compounds) {
          if (R.predicted[M] == NCls) continue;
          Scored.push_back(
              {R.predicted[M] == Cls ? R.confidence[M] : -R.confidence[M], R.experimental == Cls});
        }
        // Every pair of a member and a non-member adds 1 when the member scores higher and 0.5 on
        // a tie, so Wins / (Pos * Neg) is the expected area, e.g. 9 of 12 pairs in the worked
        // example.
        double Pos = 0, Neg = 0, Wins = 0;
        for (const auto& A : Scored) {
          (A.second ? Pos : Neg) += 1;
          for (const auto& B : Scored)
            if (A.second && !B.second) Wins += A.first > B.first ? 1 : A.first == B.first ? 0.5 : 0;
        }
        // With no members or no non-members the area is undefined, and the session reports 0.
        const bool Defined = Pos > 0 && Neg > 0;
        const double Expected = Defined ? Wins / (Pos * Neg) : 0;
        double Auc = -1;
        const auto Lines = Curve(T, Cls, Auc);
        SCOPED_TRACE(Text + "model " + std::to_string(M) + ", class " + std::to_string(Cls));
        EXPECT_NEAR(Auc, Expected, 1e-12);
        ASSERT_GE(Lines.size(), 3u);
        // The first data line must be the origin and the last must be the point (1, 1).
        EXPECT_EQ(Lines[1].rfind("0;0;", 0), 0u);
        EXPECT_EQ(Lines.back().rfind("1;1;", 0), 0u);
        double X0 = 0, Y0 = 0, Trapezoids = 0;
        // From the second data line on, each step adds the trapezoid between the previous point
        // and this one, starting from (0, 0). No coordinate may fall back or exceed 1.
        for (std::size_t L = 2; L < Lines.size(); ++L) {
          const std::size_t S1 = Lines[L].find(';'), S2 = Lines[L].find(';', S1 + 1);
          const double X = parseFloat(Lines[L].substr(0, S1)),
                       Y = parseFloat(Lines[L].substr(S1 + 1, S2 - S1 - 1));
          EXPECT_GE(X, X0) << Lines[L];
          EXPECT_GE(Y, Y0) << Lines[L];
          EXPECT_LE(X, 1.0) << Lines[L];
          EXPECT_LE(Y, 1.0) << Lines[L];
          Trapezoids += (X - X0) * (Y + Y0) / 2;
          X0 = X;
          Y0 = Y;
        }
        // The file's numbers carry 15 digits.
        if (Defined) {
          EXPECT_NEAR(Trapezoids, Auc, 1e-13);
        }
      }
    }
  }
}

// The session's curve comes from the runs of equal scores, counted without the ranking: it must
// be the curve of the ranking, point for point, the sign of a zero threshold included, for few
// distinct scores (sorted by rank) and for many (sorted by radix passes).
TEST(ROC, RunsOfScoresGiveTheCurveOfTheRanking) {
  std::mt19937 Gen(5);
  const struct {
    const char* Name;
    int Count;
    int Decimals;  // 0: arbitrary doubles
    bool NegativeZeroFirst;
  } Cases[] = {
      {"zeros, -0 first", 12, 1, true},
      {"zeros, 0 first", 12, 1, false},
      {"three decimals", 60000, 3, true},
      {"arbitrary doubles", 60000, 0, false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    PredictionTable T;
    T.classCount = 3;
    T.modelCount = 1;
    for (int I = 0; I < C.Count; ++I) {
      // With Decimals set, confidences come in steps of 1/1000. With 0, integers are scaled by a
      // random power of two down to 2^-39, which spreads scores over a wide range.
      double Conf = C.Decimals ? static_cast<double>(Gen() % 1001) / 1000
                               : std::ldexp(static_cast<double>(Gen()), -static_cast<int>(Gen() % 40));
      // The single-decimal cases use only 0, 0.1 and 0.2, so the scores fall into a handful of
      // runs.
      if (C.Decimals == 1) Conf = static_cast<double>(Gen() % 3) / 10;
      // Predicted 1 with confidence 0 scores 0.0 for class 1, -0.0 for the others; 3: none.
      int Pred = static_cast<int>(Gen() % 4);
      // The first compound always has confidence 0. Whether its prediction is 0 or 1 decides
      // whether -0.0 or 0.0 comes first in the class 1 scores.
      if (I == 0) {
        Conf = 0;
        Pred = C.NegativeZeroFirst ? 0 : 1;
      }
      T.compounds.push_back({I + 1, static_cast<int>(Gen() % 3), {Pred}, {Conf}});
    }
    for (int Cls = 0; Cls < 3; ++Cls) {
      const RocCurve Got = rocCurve(T, 0, Cls);
      const RocCurve Want = rocCurveOfRanked(rankedScores(T, 0, Cls), Cls);
      // Area and points must match exactly, not within a tolerance. The sign bit is compared
      // separately because -0.0 == 0.0.
      EXPECT_EQ(Got.area, Want.area);
      ASSERT_EQ(Got.points.size(), Want.points.size());
      for (std::size_t K = 0; K < Got.points.size(); ++K) {
        const RocPoint &G = Got.points[K], &W = Want.points[K];
        if (G.falsePositiveRate == W.falsePositiveRate && G.truePositiveRate == W.truePositiveRate &&
            G.threshold == W.threshold && std::signbit(G.threshold) == std::signbit(W.threshold))
          continue;
        ADD_FAILURE() << "class " << Cls << ", point " << K << ": " << G.falsePositiveRate << ";"
                      << G.truePositiveRate << ";" << G.threshold << ", expected " << W.falsePositiveRate << ";"
                      << W.truePositiveRate << ";" << W.threshold;
        // Only the first differing point is reported for each class.
        break;
      }
    }
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>

#include "csv_table_reader.h"
#include "errors.h"
#include "probability_columns.h"
#include "roc_curve.h"
#include "table_readers.h"

// Cases name only the column choices they make.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using namespace results;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// What a read table holds of its probabilities, in a form a case can spell out.
struct Expected {
  std::vector<std::string> Labels;
  std::vector<std::string> Models;
  std::vector<std::vector<std::int32_t>> Predicted;  // per row, per model
  // Per model: empty, or per row the probabilities in class order.
  std::vector<std::vector<std::vector<double>>> Probabilities;
};

bool SameValue(double A, double B) { return (std::isnan(A) && std::isnan(B)) || A == B; }

void ExpectProbabilities(const PredictionTable& T, const Expected& E, const std::string& Why) {
  EXPECT_EQ(T.classLabels, E.Labels) << Why;
  EXPECT_EQ(T.modelNames, E.Models) << Why;
  ASSERT_EQ(T.compounds.size(), E.Predicted.size()) << Why;
  ASSERT_EQ(static_cast<std::size_t>(T.modelCount), E.Probabilities.size()) << Why;
  for (std::size_t I = 0; I < T.compounds.size(); ++I)
    EXPECT_EQ(T.compounds[I].predicted, E.Predicted[I]) << Why << " row " << I;
  for (int M = 0; M < T.modelCount; ++M) {
    const auto& Want = E.Probabilities[static_cast<std::size_t>(M)];
    ASSERT_EQ(T.hasProbabilities(M), !Want.empty()) << Why << " model " << M;
    if (Want.empty()) continue;
    for (std::size_t I = 0; I < Want.size(); ++I) {
      for (int K = 0; K < T.classCount; ++K)
        EXPECT_TRUE(SameValue(T.probability(I, M, K), Want[I][static_cast<std::size_t>(K)]))
            << Why << " model " << M << " row " << I << " class " << K << ": " << T.probability(I, M, K);
      // The confidence shown is P(the predicted class).
      const int P = T.compounds[I].predicted[static_cast<std::size_t>(M)];
      if (P < T.classCount && !std::isnan(Want[I][static_cast<std::size_t>(P)])) {
        EXPECT_EQ(T.compounds[I].confidence[static_cast<std::size_t>(M)], Want[I][static_cast<std::size_t>(P)])
            << Why << " row " << I;
      }
    }
  }
}

TEST(ProbabilityColumns, EachWritersLayoutIsDetected) {
  const std::vector<std::vector<double>> Three = {{0.7, 0.2, 0.1}, {0.1, 0.3, 0.6}, {0.2, 0.5, 0.3}};
  const struct {
    const char* Path;
    std::string Text;
    CsvColumns Columns;
    Expected Want;
  } Cases[] = {
      {"sklearn.csv",
       "id,y_true,y_pred,proba_a,proba_b,proba_c\n1,a,a,0.7,0.2,0.1\n2,c,b,0.1,0.3,0.6\n3,b,b,0.2,0.5,0.3\n",
       {},
       // The prediction column stands even where it is not the largest probability.
       {{"a", "b", "c"}, {"y_pred"}, {{0}, {1}, {1}}, {Three}}},
      {"columns_of_a_model.csv",
       "y_true,rf_proba_a,rf_proba_b,rf_proba_c,svm_proba_a,svm_proba_b,svm_proba_c\n"
       "a,0.7,0.2,0.1,0.4,0.4,0.2\nc,0.1,0.3,0.6,0.5,0.2,0.3\nb,0.2,0.5,0.3,0.3,0.3,0.4\n",
       {},
       // No prediction column: the largest probability, the first class on a tie.
       {{"a", "b", "c"},
        {"rf", "svm"},
        {{0, 0}, {2, 0}, {1, 2}},
        {Three, {{0.4, 0.4, 0.2}, {0.5, 0.2, 0.3}, {0.3, 0.3, 0.4}}}}},
      {"suffixes.csv", "y_true,a_proba,b_proba,c_proba\na,0.7,0.2,0.1\nc,0.1,0.3,0.6\nb,0.2,0.5,0.3\n", {},
       {{"a", "b", "c"}, {"proba"}, {{0}, {2}, {1}}, {Three}}},
      {"autogluon.csv", "smiles,y_true,y_pred,a,b,c\nC,a,a,0.7,0.2,0.1\nCC,c,c,0.1,0.3,0.6\nCCC,b,b,0.2,0.5,0.3\n",
       {},
       {{"a", "b", "c"}, {"y_pred"}, {{0}, {2}, {1}}, {Three}}},
      {"knime.csv",
       "activity,Prediction (activity),P (activity=a),P (activity=b),P (activity=c),"
       "Prediction (activity) (#1),P (activity=a) (#1),P (activity=b) (#1),P (activity=c) (#1)\n"
       "a,a,0.7,0.2,0.1,b,0.4,0.4,0.2\nc,c,0.1,0.3,0.6,a,0.5,0.2,0.3\nb,b,0.2,0.5,0.3,c,0.3,0.3,0.4\n",
       {},
       {{"a", "b", "c"},
        {"Prediction (activity)", "Prediction (activity) (#1)"},
        {{0, 1}, {2, 0}, {1, 2}},
        {Three, {{0.4, 0.4, 0.2}, {0.5, 0.2, 0.3}, {0.3, 0.3, 0.4}}}}},
      {"h2o.csv", "y_true,predict,pa,pb,pc\na,a,0.7,0.2,0.1\nc,c,0.1,0.3,0.6\nb,b,0.2,0.5,0.3\n", {},
       {{"a", "b", "c"}, {"predict"}, {{0}, {2}, {1}}, {Three}}},
      {"orange.csv",
       "class,Logistic Regression,Logistic Regression (a),Logistic Regression (b),Logistic Regression (c)\n"
       "a,a,0.7,0.2,0.1\nc,c,0.1,0.3,0.6\nb,b,0.2,0.5,0.3\n",
       {},
       {{"a", "b", "c"}, {"Logistic Regression"}, {{0}, {2}, {1}}, {Three}}},
      {"chosen.csv",
       "activity,Prediction (activity),P (activity=a),P (activity=b),P (activity=c)\n"
       "a,a,0.7,0.2,0.1\nc,c,0.1,0.3,0.6\nb,b,0.2,0.5,0.3\n",
       {.experimental = "activity", .predicted = {"Prediction (activity)"}, .probabilities = {"P (activity={class})"}},
       {{"a", "b", "c"}, {"Prediction (activity)"}, {{0}, {2}, {1}}, {Three}}},
      {"chemprop_multiclass.csv",
       "smiles,activity,activity_prob\nC,0,\"0.7,0.2,0.1\"\nCC,2,\"0.1,0.3,0.6\"\nCCC,1,\"0.2,0.5,0.3\"\n",
       {},
       {{}, {"activity_prob"}, {{0}, {2}, {1}}, {Three}}},
      {"numbers.csv", "y_true,y_pred,proba_0,proba_1.0\n0,0,0.9,0.1\n1,1,0.4,0.6\n", {},
       // Labels and suffixes match as numbers.
       {{}, {"y_pred"}, {{0}, {1}}, {{{0.9, 0.1}, {0.4, 0.6}}}}},
      {"missing.csv", "y_true,proba_a,proba_b\na,0.8,0.2\nb,,\na,NA,0.6\n", {},
       // A row without probabilities has no prediction; one with some takes the largest given.
       {{"a", "b"}, {"proba"}, {{0}, {2}, {1}}, {{{0.8, 0.2}, {NaN, NaN}, {NaN, 0.6}}}}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Path);
    ExpectProbabilities(readCsvText(C.Path, C.Text, C.Columns), C.Want, C.Path);
  }
}

TEST(ProbabilityColumns, OnePositiveColumnOfABinaryTable) {
  const std::string Text = "smiles,y,p_active\nC,active,0.9\nCC,inactive,0.2\nCCC,active,0.5\nCCCC,inactive,0.49\n";
  const CsvColumns Chosen{.experimental = "y"};
  // The positive class by its label; P >= 0.5 is positive.
  PredictionTable T = readCsvText("chemprop.csv", Text, Chosen);
  EXPECT_EQ(T.modelNames, std::vector<std::string>{"p_active"});
  EXPECT_EQ(T.positiveClass, 0);
  const std::vector<std::int32_t> Want = {0, 1, 0, 1};
  for (std::size_t I = 0; I < Want.size(); ++I) {
    EXPECT_EQ(T.compounds[I].predicted[0], Want[I]) << I;
    EXPECT_DOUBLE_EQ(T.probability(I, 0, 0) + T.probability(I, 0, 1), 1.0);
  }
  EXPECT_EQ(T.compounds[1].confidence[0], 1 - 0.2);

  // Labels that do not name the positive class: refused with the two to choose from, unless given.
  const std::string Plain = "smiles,y,score\nC,x,0.9\nCC,z,0.2\n";
  try {
    readCsvText("chemprop.csv", Plain, Chosen);
    FAIL() << "no positive class, yet read";
  } catch (const PositiveClassError& E) {
    EXPECT_EQ(E.labels(), (std::vector<std::string>{"x", "z"}));
    EXPECT_NE(std::string(E.what()).find("--positive"), std::string::npos) << E.what();
  }
  CsvColumns WithPositive = Chosen;
  WithPositive.positive = "z";
  T = readCsvText("chemprop.csv", Plain, WithPositive);
  EXPECT_EQ(T.positiveClass, 1);
  EXPECT_EQ(T.compounds[0].predicted[0], 1);
  EXPECT_EQ(T.compounds[1].predicted[0], 0);
  WithPositive.positive = "w";
  EXPECT_THROW(readCsvText("chemprop.csv", Plain, WithPositive), TableRefusedError);

  // Without the experimental column chosen the header says too little: no prediction column.
  EXPECT_THROW(readCsvText("chemprop.csv", "smiles,y,score\nC,x,0.9\n"), CsvHeaderError);
}

TEST(ProbabilityColumns, WhatIsRefusedOrKeepsItsOldMeaning) {
  const struct {
    const char* Text;
    CsvColumns Columns;
    const char* Fragment;  // of the refusal; empty: reads, without probabilities
  } Cases[] = {
      // A confidence paired by name stays a confidence.
      {"y_true,rf_pred,rf_proba\na,a,0.9\nb,a,0.6\n", {}, ""},
      // Suffixes that are not exactly the labels: no group; the prediction column stands alone.
      {"y_true,y_pred,proba_a,proba_x\na,a,0.9,0.1\nb,b,0.4,0.6\n", {}, ""},
      // Descriptor columns beside a table are no probabilities.
      {"y_true,y_pred,a,b\na,a,150.2,3\nb,b,210.0,1\n", {}, ""},
      {"y_true,y_pred,proba_a,proba_b\na,a,0.9,high\nb,b,0.4,0.6\n", {}, "\"high\" of \"proba_b\" is not a number"},
      {"y_true,y_pred,proba_a,proba_b\na,a,1.5,0.1\nb,b,0.4,0.6\n", {}, "from 0 to 1"},
      {"y_true,y_pred,proba_a,proba_b,prob_a,prob_b\na,a,0.9,0.1,0.8,0.2\nb,b,0.4,0.6,0.3,0.7\n", {},
       "both fit the prediction column \"y_pred\""},
      {"y_true,rf_pred,svm_pred,proba_a,proba_b\na,a,a,0.9,0.1\nb,b,a,0.4,0.6\n", {},
       "belong to none of the prediction columns"},
      {"y_true,y_pred,P_a,P_x\na,a,0.9,0.1\nb,b,0.4,0.6\n", {.probabilities = {"P_{class}"}},
       "are not one per class label"},
      {"y,s1,s2\nx,0.9,0.1\nz,0.4,0.6\n", {.experimental = "y"}, "more than one column could hold"},
      {"activity,activity_prob\n0,\"0.9,0.1\"\n1,\"0.2,0.3,0.5\"\n", {}, "3 probabilities"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Text);
    if (!*C.Fragment) {
      const PredictionTable T = readCsvText("t.csv", C.Text, C.Columns);
      EXPECT_TRUE(T.probabilities.empty() || !T.hasProbabilities(0));
      continue;
    }
    try {
      readCsvText("t.csv", C.Text, C.Columns);
      ADD_FAILURE() << "read, expected a refusal";
    } catch (const Error& E) {
      EXPECT_NE(std::string(E.what()).find(C.Fragment), std::string::npos) << E.what();
    }
  }
}

TEST(ProbabilityColumns, OrangeTabWithItsThreeHeaderRows) {
  // The class flag names the experimental column, whatever its name.
  const std::string Orange =
      "activity\tLogistic Regression\tLogistic Regression (a)\tLogistic Regression (b)\tname\n"
      "a b\ta b\tcontinuous\tc\tstring\n"
      "class\tmeta\tmeta\tmeta\tmeta\n"
      "a\ta\t0.8\t0.2\tx\nb\ta\t0.6\t0.4\ty\nb\tb\t0.3\t0.7\tz\n";
  const PredictionTable T = readCsvText("predictions.tab", Orange);
  ASSERT_EQ(T.compounds.size(), 3u);
  EXPECT_EQ(T.modelNames, std::vector<std::string>{"Logistic Regression"});
  EXPECT_EQ(T.compounds[1].experimental, 1);
  EXPECT_EQ(T.compounds[1].predicted[0], 0);
  EXPECT_EQ(T.probability(2, 0, 1), 0.7);
  // Rows 2 and 3 of another form are data of a one-header table.
  const PredictionTable Plain =
      readCsvText("plain.tab", "y_true\ty_pred\na\ta\nb\ta\nclass\tclass\n");
  EXPECT_EQ(Plain.compounds.size(), 3u);
  EXPECT_EQ(Plain.classLabels, (std::vector<std::string>{"a", "b", "class"}));
}

TEST(ProbabilityColumns, SemicolonTablesWithDecimalCommas) {
  const PredictionTable T =
      readCsvText("europe.csv", "id;y_true;y_pred;rf_proba_a;rf_proba_b;conf\n1;a;a;0,75;0,25;1,0\n2;b;a;0,4;0,6;0,5\n",
                  {.predicted = {"y_pred"}, .confidence = {"conf"}});
  // The confidence column reads with its decimal comma; rf's probabilities form a model of their own.
  EXPECT_EQ(T.compounds[1].confidence[0], 0.5);
  ASSERT_EQ(T.modelCount, 2);
  EXPECT_EQ(T.probability(0, 1, 0), 0.75);
  EXPECT_EQ(T.probability(1, 1, 1), 0.6);
  // A comma table keeps "0,5" as text: quoted, it is no number.
  EXPECT_THROW(readCsvText("t.csv", "y_true,y_pred,conf\na,a,\"0,5\"\n", {.predicted = {"y_pred"}, .confidence = {"conf"}}),
               TableFormatError);
}

TEST(ProbabilityColumns, CurvesRankByEachClassProbability) {
  // The prediction column says a, a, b, b; the ROC of class b follows P(b) alone.
  const PredictionTable T =
      readCsvText("t.csv", "y_true,y_pred,proba_a,proba_b\na,a,0.9,0.1\nb,a,0.6,0.4\na,b,0.45,0.55\nb,b,0.2,0.8\n");
  ASSERT_TRUE(T.hasProbabilities(0));
  // P(b) ranks b, a, b, a -> (0.8 b) (0.55 a) (0.4 b) (0.1 a): 3 of 4 pairs ordered right.
  EXPECT_DOUBLE_EQ(rocCurve(T, 0, 1).area, 0.75);
  EXPECT_DOUBLE_EQ(rocCurve(T, 0, 0).area, 0.75);
}

TEST(ProbabilityColumns, DefaultPositiveClass) {
  const struct {
    std::vector<std::string> Labels;
    int Want;
  } Cases[] = {{{"0", "1"}, 1},         {{"inactive", "Active"}, 1}, {{"no", "yes"}, 1},
               {{"True", "false"}, 0},  {{"x", "z"}, -1},            {{"active", "positive"}, -1}};
  for (const auto& C : Cases) EXPECT_EQ(defaultPositiveClass(C.Labels), C.Want) << C.Labels[0] << "," << C.Labels[1];
}

}  // namespace

namespace {

// Every way a probability is written reads as from_chars reads it: the short "0.d..." forms the
// reader takes on its fast path and the others (more digits, 1, exponents, a sign) alike; the
// columns in other than class order are placed by their labels.
TEST(ProbabilityColumns, ValuesAsFromCharsReadsThem) {
  const std::vector<std::string> Texts = {"0.1",  "0.7",   "0.000001", "0.123456789012345", "0.999999999999999",
                                          "0.30000000000000004", "1", "1.0", "0", "0.", "5e-1", "+0.25",
                                          ".5",   "0.5000000000000001"};
  std::string Csv = "y_true,proba_b,proba_a\n";
  for (std::size_t I = 0; I < Texts.size(); ++I) Csv += (I % 2 ? "a," : "b,") + Texts[I] + ",0.5\n";
  const PredictionTable T = readCsvText("t.csv", Csv);
  ASSERT_TRUE(T.hasProbabilities(0));
  ASSERT_EQ(T.classLabels, (std::vector<std::string>{"a", "b"}));
  for (std::size_t I = 0; I < Texts.size(); ++I) {
    std::string_view Text = Texts[I];
    if (Text.front() == '+') Text.remove_prefix(1);
    double Want = 0;
    std::from_chars(Text.data(), Text.data() + Text.size(), Want);
    EXPECT_EQ(T.probability(I, 0, 1), Want) << Texts[I];
    EXPECT_EQ(T.probability(I, 0, 0), 0.5) << Texts[I];
  }
}

}  // namespace

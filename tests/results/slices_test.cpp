#include "slices.h"

#include <gtest/gtest.h>

#include "class_labels.h"
#include "csv_table_reader.h"
#include "label_checks.h"
#include "number_text.h"
#include "statistics.h"

namespace results {
namespace {

// id, experimental, one model's prediction (empty: none), and the slice key of each row.
struct Row {
  const char* key;
  const char* exp;
  const char* pred;
};

PredictionTable tableOf(const std::vector<Row>& rows, std::vector<std::string>& keys) {
  std::string text = "id,class,pred\n";
  int id = 0;
  for (const Row& r : rows) {
    text += "c" + std::to_string(++id) + "," + r.exp + "," + r.pred + "\n";
    keys.push_back(r.key);
  }
  return readCsvText("t.csv", text);
}

const std::vector<Row> kRows = {
    // S1: 4 of 6 right, both classes two thirds.
    {"S1", "a", "a"},
    {"S1", "a", "a"},
    {"S1", "a", "b"},
    {"S1", "b", "b"},
    {"S1", "b", "b"},
    {"S1", "b", "a"},
    // S2 and S0: all 5 right, one class only; equal bounds and sizes, so by name.
    {"S2", "a", "a"},
    {"S2", "a", "a"},
    {"S2", "a", "a"},
    {"S2", "a", "a"},
    {"S2", "a", "a"},
    {"S0", "b", "b"},
    {"S0", "b", "b"},
    {"S0", "b", "b"},
    {"S0", "b", "b"},
    {"S0", "b", "b"},
    // S3 and S5 are small; S4's one compound has no prediction; the last has no key.
    {"S3", "b", "a"},
    {"S3", "b", "b"},
    {"S4", "a", ""},
    {"S5", "a", "a"},
    {"S5", "a", "b"},
    {"S5", "b", "b"},
    {"", "a", "a"}};

void expectRow(const SliceRow& r, const std::string& name, std::int64_t n, std::int64_t correct,
               double balanced) {
  SCOPED_TRACE(name);
  EXPECT_EQ(r.name, name);
  EXPECT_EQ(r.n, n);
  EXPECT_EQ(r.correct, correct);
  EXPECT_DOUBLE_EQ(r.accuracy, static_cast<double>(correct) / static_cast<double>(n));
  const Interval w = wilsonInterval(static_cast<double>(correct), static_cast<double>(n));
  EXPECT_EQ(r.low, w.low);
  EXPECT_EQ(r.high, w.high);
  EXPECT_DOUBLE_EQ(r.balancedAccuracy, balanced);
}

TEST(Slices, CountWorstFirstAndPoolTheSmallOnesLast) {
  std::vector<std::string> keys;
  const PredictionTable t = tableOf(kRows, keys);
  const std::vector<SliceRow> rows = sliceRows(t, 0, keys, 5);
  ASSERT_EQ(rows.size(), 4u);
  expectRow(rows[0], "S1", 6, 4, 2.0 / 3.0);
  expectRow(rows[1], "S0", 5, 5, 1.0);
  expectRow(rows[2], "S2", 5, 5, 1.0);
  // S3 and S5 pooled: class a 1 of 2, class b 2 of 3.
  expectRow(rows[3], kOtherSlice, 5, 3, (0.5 + 2.0 / 3.0) / 2);
  EXPECT_EQ(sliceLine(0, rows[1]), "1\tS0\t5\t5\t1\t" + formatGeneral(rows[1].low) + "\t1\t1");
  // Each row holds the compounds it counts, in table order: what a click on it selects. The pool
  // holds S3's and S5's predicted compounds, never S4's unpredicted one or the unkeyed one.
  for (const SliceRow& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<std::int32_t> want;
    for (std::size_t k = 0; k < keys.size(); ++k) {
      const bool predicted = t.compounds[k].predicted[0] < t.classCount;
      const bool member = r.name == kOtherSlice ? keys[k] == "S3" || keys[k] == "S5" : keys[k] == r.name;
      if (member && predicted) want.push_back(static_cast<std::int32_t>(k));
    }
    EXPECT_EQ(r.compounds, want);
    EXPECT_EQ(static_cast<std::int64_t>(r.compounds.size()), r.n);
  }
}

TEST(Slices, SizeOneKeepsEverySliceAndNoPool) {
  std::vector<std::string> keys;
  const PredictionTable t = tableOf(kRows, keys);
  const std::vector<SliceRow> rows = sliceRows(t, 0, keys, 1);
  std::vector<std::string> names;
  for (const SliceRow& r : rows) names.push_back(r.name);
  // Upper bounds: S1 (4 of 6) 0.903, S3 (1 of 2) 0.906, S5 (2 of 3) 0.939; S4 has no predicted
  // compound. The bound orders them, not the accuracy.
  EXPECT_EQ(names, (std::vector<std::string>{"S1", "S3", "S5", "S0", "S2"}));
  EXPECT_THROW(sliceRows(t, 1, keys, 1), IndexError);
  keys.pop_back();
  EXPECT_THROW(sliceRows(t, 0, keys, 1), std::invalid_argument);
}

TEST(Slices, BinNames) {
  const struct {
    double value, width;
    const char* name;
  } cases[] = {{250, 100, "[200,300)"}, {300, 100, "[300,400)"}, {99.99, 100, "[0,100)"},
               {-0.5, 1, "[-1,0)"},     {2.5, 1, "[2,3)"},       {0, 20, "[0,20)"},
               {39.99, 20, "[20,40)"},  {10, 10, "[10,20)"}};
  for (const auto& c : cases) EXPECT_EQ(binName(c.value, c.width), c.name) << c.value;
}

TEST(SuspectLabels, EveryModelAgreesConfidentlyOnAnotherClass) {
  const PredictionTable t = readCsvText("t.csv",
                                        "id,class,m1_pred,m1_proba,m2_pred,m2_proba\n"
                                        "c1,a,b,0.95,b,0.92\n"  // suspect, least 0.92
                                        "c2,a,b,0.95,b,0.85\n"  // one model not confident
                                        "c3,a,b,0.95,a,0.99\n"  // the models disagree
                                        "c4,b,b,0.99,b,0.99\n"  // right
                                        "c5,b,a,0.9,a,0.97\n"   // suspect at the limit
                                        "c6,a,b,0.99,,\n");     // one model gives none
  ASSERT_TRUE(hasConfidences(t));
  const std::vector<SuspectLabel> s = suspectLabels(t, 0.9);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].index, 0u);
  EXPECT_EQ(classLabel(t, s[0].predicted), "b");
  EXPECT_EQ(s[0].minConfidence, 0.92);
  EXPECT_EQ(s[1].index, 4u);
  EXPECT_EQ(classLabel(t, s[1].predicted), "a");
  EXPECT_EQ(s[1].minConfidence, 0.9);
  EXPECT_EQ(suspectLabels(t, 0.8).size(), 3u);  // c2 joins

  EXPECT_FALSE(hasConfidences(readCsvText("t.csv", "id,class,pred\nc1,a,b\nc2,b,b\n")));
}

}  // namespace
}  // namespace results

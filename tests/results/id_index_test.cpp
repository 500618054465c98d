// The sorted id index behind the find box: exact ids and prefixes, with id texts and without.
#include "id_index.h"

#include <gtest/gtest.h>

namespace {

using namespace results;

// Compounds get the given numbers as ids in order; ids, when given, line up with them by position,
// and left empty the index uses the numbers written as text.
PredictionTable TableOf(std::vector<std::int32_t> numbers, std::vector<std::string> ids = {}) {
  PredictionTable t;
  for (std::int32_t n : numbers) {
    Compound c;
    c.id = n;
    t.compounds.push_back(c);
  }
  t.ids = std::move(ids);
  return t;
}

TEST(IdIndex, ExactIdTextsFindEveryCompoundInFileOrder) {
  // The expected results are compound positions counted from 0, not the numbers 1 to 6, so
  // "CHEMBL12" gives 0 and 3 and the empty id gives 5.
  const IdIndex index(TableOf({1, 2, 3, 4, 5, 6}, {"CHEMBL12", "CHEMBL1", "ab", "CHEMBL12", "chembl1", ""}));
  const struct {
    std::string Text;
    std::vector<std::int32_t> Compounds;
  } Cases[] = {
      {"CHEMBL12", {0, 3}},  // a duplicate id: both, in file order
      {"CHEMBL1", {1}},      // a prefix of another id is still found exactly, and only itself
      {"chembl1", {4}},      // case matters
      {"ab", {2}},          {"", {5}}, {"CHEMBL", {}}, {"CHEMBL123", {}}, {"zz", {}},
  };
  for (const auto& C : Cases) EXPECT_EQ(index.find(C.Text), C.Compounds) << C.Text;
}

TEST(IdIndex, PrefixesGiveDistinctTextsInOrderUpToTheLimit) {
  const IdIndex index(TableOf({1, 2, 3, 4, 5, 6, 7},
                              {"CHEMBL2", "CHEMBL10", "CHEMBL1", "CHEMBM", "CHEMBL10", "X", "CHEMBK9"}));
  using Texts = std::vector<std::string_view>;
  // Texts come out distinct and in byte order, so "CHEMBL10" sorts before "CHEMBL2", and the limit
  // cuts that sorted list, as the limit of 2 below shows.
  EXPECT_EQ(index.withPrefix("CHEMBL", 10), (Texts{"CHEMBL1", "CHEMBL10", "CHEMBL2"}));
  // CHEMBL2, CHEMBL10, CHEMBL1 and the second CHEMBL10 make 4, while withPrefix lists 3 texts.
  EXPECT_EQ(index.countWithPrefix("CHEMBL"), 4u) << "the duplicate counts as a compound";
  EXPECT_EQ(index.withPrefix("CHEMBL", 2), (Texts{"CHEMBL1", "CHEMBL10"}));
  EXPECT_EQ(index.withPrefix("CHEMBL1", 10), (Texts{"CHEMBL1", "CHEMBL10"}));
  // "K" sorts before "L" and "M" after it, so CHEMBK9 leads and CHEMBM ends the list.
  EXPECT_EQ(index.withPrefix("CHEMB", 10), (Texts{"CHEMBK9", "CHEMBL1", "CHEMBL10", "CHEMBL2", "CHEMBM"}));
  // The empty prefix matches every text, and the limit keeps the first three in sorted order.
  EXPECT_EQ(index.withPrefix("", 3), (Texts{"CHEMBK9", "CHEMBL1", "CHEMBL10"}));
  EXPECT_TRUE(index.withPrefix("CHEMBL3", 10).empty());
  EXPECT_TRUE(index.withPrefix("Y", 10).empty());
  EXPECT_EQ(index.countWithPrefix("Y"), 0u);
  EXPECT_EQ(index.withPrefix("X", 10), (Texts{"X"}));
}

TEST(IdIndex, WithoutIdTextsTheNumbersAreTheIds) {
  // With no id texts, 7, 12, 120, 3, 12 become the texts, so "12" is at positions 1 and 4.
  const IdIndex index(TableOf({7, 12, 120, 3, 12}));
  EXPECT_EQ(index.size(), 5u);
  EXPECT_EQ(index.find("12"), (std::vector<std::int32_t>{1, 4}));
  EXPECT_EQ(index.find("3"), (std::vector<std::int32_t>{3}));
  EXPECT_TRUE(index.find("012").empty()) << "the text as written, not its value";
  EXPECT_EQ(index.withPrefix("12", 10), (std::vector<std::string_view>{"12", "120"}));
  // "1" matches 12 and 120 but not 7 or 3, and the duplicate 12 is listed once.
  EXPECT_EQ(index.withPrefix("1", 10), (std::vector<std::string_view>{"12", "120"}));
}

TEST(IdIndex, EmptyTable) {
  const IdIndex index(TableOf({}));
  EXPECT_TRUE(index.find("1").empty());
  EXPECT_TRUE(index.withPrefix("", 5).empty());
}

}  // namespace

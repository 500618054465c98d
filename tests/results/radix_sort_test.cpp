#include "radix_sort.h"

#include "ranked_scores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using results::KeyedIndex;

// The radix order must be the comparison order of the doubles, with ties in their first order.
std::vector<KeyedIndex> sortedBothWays(const std::vector<double>& values, std::vector<KeyedIndex>& expected) {
  std::vector<KeyedIndex> items;
  for (std::size_t i = 0; i < values.size(); ++i)
    items.push_back(
        {results::ascendingKey(values[i]), static_cast<std::int32_t>(i), static_cast<std::int32_t>(i % 7)});
  expected = items;
  std::stable_sort(expected.begin(), expected.end(), [&](const KeyedIndex& a, const KeyedIndex& b) {
    return values[static_cast<std::size_t>(a.index)] < values[static_cast<std::size_t>(b.index)];
  });
  results::stableSortByKey(items);
  return items;
}

void expectSameOrder(const std::vector<KeyedIndex>& got, const std::vector<KeyedIndex>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  // The first difference tells enough; a wrong order of a large input differs almost everywhere.
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (got[i].index == expected[i].index && got[i].tag == expected[i].tag) continue;
    ADD_FAILURE() << "position " << i << ": index " << got[i].index << " tag " << got[i].tag
                  << ", expected index " << expected[i].index << " tag " << expected[i].tag;
    return;
  }
}

TEST(RadixSort, OrdersAsDoublesCompareAndKeepsTiesInOrder) {
  const double kMax = std::numeric_limits<double>::max();
  const double kTiny = std::numeric_limits<double>::denorm_min();
  const std::vector<std::vector<double>> cases = {
      {},
      {0.5},
      {0.5, 0.5, 0.5},  // one digit everywhere: no pass moves anything
      {1.0, -1.0, 0.0, -0.0, 0.0, -0.0, 2.0, -2.0},
      {kMax, -kMax, kTiny, -kTiny, 0.0, -0.0, 1e-300, -1e300, 0.25, 0.25},
      {0.3, 0.1, 0.2, 0.1, 0.3, 0.2, 0.1},
  };
  for (const std::vector<double>& values : cases) {
    std::vector<KeyedIndex> expected;
    expectSameOrder(sortedBothWays(values, expected), expected);
  }
}

TEST(RadixSort, ManyValuesWithManyTies) {
  std::mt19937 rnd(7);
  std::vector<double> values;
  for (int i = 0; i < 20000; ++i) {
    const int kind = static_cast<int>(rnd() % 3);
    // Few distinct confidences (ties), arbitrary doubles of both signs, and negated confidences.
    values.push_back(kind == 0   ? static_cast<double>(rnd() % 10) / 10
                     : kind == 1 ? std::ldexp(static_cast<double>(rnd()) - 2147483648.0,
                                              static_cast<int>(rnd() % 200) - 100)
                                 : -static_cast<double>(rnd() % 10) / 10);
  }
  std::vector<KeyedIndex> expected;
  expectSameOrder(sortedBothWays(values, expected), expected);
}

// Large inputs sort by the rank of each distinct key while there are few distinct keys, and fall
// back to the radix passes when there are many, also when the many come only at the end.
TEST(RadixSort, LargeInputsWithFewOrManyDistinctKeys) {
  std::mt19937 rnd(11);
  auto confidence = [&] { return static_cast<double>(rnd() % 1001) / 1000; };
  auto arbitrary = [&] {
    return std::ldexp(static_cast<double>(rnd()) - 2147483648.0, static_cast<int>(rnd() % 60) - 30);
  };
  const struct {
    const char* name;
    std::size_t count, arbitraryFrom;  // arbitrary doubles from this position on
  } cases[] = {
      {"three-decimal scores of both signs", 200000, 200000},
      {"all distinct", 150000, 0},
      {"distinct keys only near the end", 150000, 130000},
      {"just enough items for ranks", 32768, 32768},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> values;
    for (std::size_t i = 0; i < c.count; ++i) {
      const double v = i >= c.arbitraryFrom ? arbitrary() : confidence();
      values.push_back(rnd() % 2 ? v : -v);  // -0.0 and 0.0 among them
    }
    std::vector<KeyedIndex> expected;
    expectSameOrder(sortedBothWays(values, expected), expected);
  }
}

// Nearly the most distinct keys that still sort by rank, so that many share their first slot in
// the table of distinct keys.
TEST(RadixSort, ManyDistinctKeysThatStillSortByRank) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::mt19937 rnd(seed);
    std::vector<double> pool;
    for (int k = 0; k < 8000; ++k)
      pool.push_back(std::ldexp(static_cast<double>(rnd()), -static_cast<int>(rnd() % 40)));
    std::vector<double> values;
    for (int i = 0; i < 40000; ++i) values.push_back(pool[rnd() % pool.size()]);
    std::vector<KeyedIndex> expected;
    const std::vector<KeyedIndex> got = sortedBothWays(values, expected);
    SCOPED_TRACE("seed " + std::to_string(seed));
    expectSameOrder(got, expected);
  }
}

TEST(RadixSort, KeyGivesBackItsValue) {
  for (double v : {1.0, -1.0, 0.125, -3e-310, 1e308, -1e308, 0.0}) {
    EXPECT_EQ(results::valueOfKey(results::ascendingKey(v)), v);
    EXPECT_FALSE(std::signbit(results::valueOfKey(results::ascendingKey(v == 0 ? -0.0 : v))) && v == 0);
  }
  EXPECT_EQ(results::ascendingKey(-0.0), results::ascendingKey(0.0));
}

// The ranking sorts on the keys: its scores, -0.0 included, and classes come back with them.
TEST(RadixSort, RankedScoresKeepTheirValuesAndFileOrderForTies) {
  results::PredictionTable t;
  t.classCount = 2;
  t.modelCount = 1;
  const struct {
    int experimental, predicted;
    double confidence;
  } rows[] = {{0, 1, 0.0}, {1, 0, 0.0}, {0, 0, 0.5}, {1, 1, 0.5}, {1, 0, 0.5}, {0, 2, 0.0}, {1, 1, 0.25}};
  for (const auto& r : rows) t.compounds.push_back({0, r.experimental, {r.predicted}, {r.confidence}});
  const std::vector<results::RankedScore> ranked = results::rankedScores(t, 0, 0);
  const std::vector<double> scores = {0.5, 0.5, -0.0, 0.0, -0.25, -0.5};
  const std::vector<bool> positives = {true, false, true, false, false, false};
  ASSERT_EQ(ranked.size(), scores.size());
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    EXPECT_EQ(ranked[i].score, scores[i]) << i;
    EXPECT_EQ(std::signbit(ranked[i].score), std::signbit(scores[i])) << i;
    EXPECT_EQ(ranked[i].positive, positives[i]) << i;
  }
}

}  // namespace

/*
 * Tests the 2D map layout and the neighbour searches over binary fingerprints, using synthetic
 * chemical series from SeriesSet so the right grouping is known in advance. Layouts are turned
 * into raw bytes, so runs can be compared bit for bit across thread counts and seeds. Further
 * tests check that compounds without a fingerprint get NaN coordinates and that series stay apart
 * on the map. Others check that the descent search recovers the exact neighbours, that tiny sets
 * and extreme k still give distinct finite points, and that progress reports and cancellation
 * reach the caller.
 */
#include "space_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <set>

namespace molview {
namespace {

// Chemical series as fingerprints: each series starts from its own random bits and walks away
// from them a few bits per member, so that neighbours within a series are near in a chain and
// different series share almost nothing.
struct SeriesSet {
  std::vector<FingerprintWords> words;
  std::vector<bool> present;
  std::vector<int> series;  // per compound
  FingerprintSet set;
  // missingEvery marks every missingEvery-th compound, counted from 1, as lacking a fingerprint.
  // With 17, the compounds at indices 16, 33 and so on are absent, and 0 keeps all of them
  // present.
  SeriesSet(int seriesCount, int members, unsigned seed, int missingEvery = 0) {
    std::mt19937 rng(seed);
    for (int s = 0; s < seriesCount; ++s) {
      FingerprintWords w{};
      // 45 random bit positions seed each series. A repeated position leaves fewer set bits.
      for (int b = 0; b < 45; ++b) {
        const unsigned bit = rng() % kFingerprintBits;
        w[bit / 64] |= std::uint64_t{1} << (bit % 64);
      }
      for (int i = 0; i < members; ++i) {
        // Each member flips two random bits of the previous member's words, so the drift builds up
        // along the series.
        for (int f = 0; f < 2; ++f) {
          const unsigned bit = rng() % kFingerprintBits;
          w[bit / 64] ^= std::uint64_t{1} << (bit % 64);
        }
        words.push_back(w);
        series.push_back(s);
        present.push_back(missingEvery == 0 || words.size() % static_cast<std::size_t>(missingEvery) != 0);
      }
    }
    // The set is built only once all words and flags are in place.
    set = FingerprintSet(words, present);
  }
};

std::string bytesOf(const SpaceMap& m) {
  // The x floats are followed by the y floats, so two maps compare equal only if every coordinate
  // has identical bits. This holds for NaN too, which a float comparison would never call equal.
  std::string s(m.x.size() * 2 * sizeof(float), '\0');
  std::memcpy(s.data(), m.x.data(), m.x.size() * sizeof(float));
  std::memcpy(s.data() + m.x.size() * sizeof(float), m.y.data(), m.y.size() * sizeof(float));
  return s;
}

// The share of compounds whose nearest other point on the map is of their own series.
double sameSeriesNearest(const SeriesSet& s, const SpaceMap& m) {
  std::size_t same = 0, counted = 0;
  for (std::size_t i = 0; i < m.x.size(); ++i) {
    // Absent compounds are neither counted nor used as a nearest point.
    if (!s.present[i]) continue;
    double best = INFINITY;
    std::size_t nearest = i;
    for (std::size_t j = 0; j < m.x.size(); ++j) {
      if (j == i || !s.present[j]) continue;
      const double d = std::hypot(m.x[i] - m.x[j], m.y[i] - m.y[j]);
      if (d < best) best = d, nearest = j;
    }
    ++counted;
    // If no other compound is present, nearest stays i and the compound counts as being of its own
    // series.
    same += s.series[nearest] == s.series[i];
  }
  return static_cast<double>(same) / static_cast<double>(counted);
}

struct MethodCase {
  const char* name;
  NeighbourMethod method;
};
const MethodCase kMethods[] = {{"exact", NeighbourMethod::Exact}, {"descent", NeighbourMethod::Descent}};

TEST(SpaceMap, SameSeedSameBytesWhateverTheThreads) {
  // Six series of 60 give 360 compounds, with every 17th lacking a fingerprint.
  const SeriesSet s(6, 60, 3, 17);
  for (const MethodCase& c : kMethods) {
    MapOptions o;
    o.neighbours = c.method;
    o.epochs = 120;
    o.threads = 1;
    const std::string one = bytesOf(layoutMap(s.set, o));
    o.threads = 1;
    EXPECT_EQ(bytesOf(layoutMap(s.set, o)), one) << c.name << ": run twice";
    // Every thread count must reproduce the single-threaded bytes exactly.
    for (int t : {2, 3, 7}) {
      o.threads = t;
      EXPECT_EQ(bytesOf(layoutMap(s.set, o)), one) << c.name << ": " << t << " threads";
    }
    o.seed = 43;
    EXPECT_NE(bytesOf(layoutMap(s.set, o)), one) << c.name << ": another seed";
  }
}

TEST(SpaceMap, CompoundsWithoutFingerprintHaveNoPlace) {
  const SeriesSet s(3, 40, 5, 9);
  const SpaceMap m = layoutMap(s.set, {});
  ASSERT_EQ(m.x.size(), s.words.size());
  ASSERT_EQ(m.y.size(), s.words.size());
  for (std::size_t i = 0; i < m.x.size(); ++i) {
    EXPECT_EQ(std::isnan(m.x[i]), !s.present[i]) << i;
    EXPECT_EQ(std::isnan(m.y[i]), !s.present[i]) << i;
    if (s.present[i]) {
      EXPECT_TRUE(std::isfinite(m.x[i]) && std::isfinite(m.y[i])) << i;
    }
  }
}

// Neighbours stay neighbours: series far apart in fingerprint space come out as separate
// groups, whichever neighbour search built the graph.
TEST(SpaceMap, SeriesEndUpApart) {
  const SeriesSet s(5, 80, 11);
  for (const MethodCase& c : kMethods) {
    MapOptions o;
    o.neighbours = c.method;
    const SpaceMap m = layoutMap(s.set, o);
    // At least 97% of compounds must have a nearest point from their own series.
    EXPECT_GE(sameSeriesNearest(s, m), 0.97) << c.name;
    // Each series' centre is farther from every other centre than its members lie from it.
    std::vector<double> cx(5, 0), cy(5, 0), spread(5, 0);
    // Dividing by 80, the series size, sums each series' mean position. No compound is absent
    // here, because missingEvery is left at 0.
    for (std::size_t i = 0; i < m.x.size(); ++i) cx[s.series[i]] += m.x[i] / 80, cy[s.series[i]] += m.y[i] / 80;
    for (std::size_t i = 0; i < m.x.size(); ++i)
      spread[s.series[i]] += std::hypot(m.x[i] - cx[s.series[i]], m.y[i] - cy[s.series[i]]) / 80;
    for (int a = 0; a < 5; ++a)
      for (int b = a + 1; b < 5; ++b)
        EXPECT_GT(std::hypot(cx[a] - cx[b], cy[a] - cy[b]), spread[a] + spread[b]) << c.name << " " << a << "," << b;
  }
}

// The descent finds nearly every true neighbour, and the exact lists equal the bounded scan.
TEST(SpaceMap, NeighbourListsOfBothSearches) {
  // Twelve series of 250 make 3000 compounds, with every 31st absent. Absent compounds must get
  // empty lists from both searches.
  const SeriesSet s(12, 250, 21, 31);
  MapOptions o;
  o.neighbours = NeighbourMethod::Exact;
  const auto exact = neighbourLists(s.set, o);
  o.neighbours = NeighbourMethod::Descent;
  o.threads = 2;
  const auto descent = neighbourLists(s.set, o);
  std::size_t found = 0, all = 0;
  for (std::size_t i = 0; i < s.words.size(); ++i) {
    if (!s.present[i]) {
      EXPECT_TRUE(exact[i].empty() && descent[i].empty());
      continue;
    }
    // The exact list must equal a direct scan for 14 neighbours of compound i's words, with i
    // passed as the fourth argument.
    ASSERT_EQ(exact[i], nearestNeighbours(s.set, s.words[i], 14, i)) << i;
    ASSERT_EQ(descent[i].size(), 14u);
    EXPECT_TRUE(std::is_sorted(descent[i].begin(), descent[i].end(), [](const Neighbour& x, const Neighbour& y) {
      return x.similarity > y.similarity;
    }));
    // Recall by similarity: a tie at the edge may be stood in for by an equal one.
    const double edge = exact[i].back().similarity;
    for (const Neighbour& n : descent[i]) {
      EXPECT_NE(n.index, i);
      EXPECT_DOUBLE_EQ(n.similarity, tanimoto(s.words[i], s.words[n.index]));
      found += n.similarity >= edge;
    }
    all += 14;
  }
  EXPECT_GE(static_cast<double>(found) / static_cast<double>(all), 0.95);
}

TEST(SpaceMap, SmallSetsAndLargeK) {
  struct Case {
    int members;
    int k;
  };
  // The cases are sets of 0 to 3 compounds with k 15, larger than the set, and 40 compounds with k
  // of 1, 2 and 500.
  for (const Case c : {Case{0, 15}, Case{1, 15}, Case{2, 15}, Case{3, 15}, Case{40, 1}, Case{40, 2}, Case{40, 500}}) {
    const SeriesSet s(1, c.members, 2);
    MapOptions o;
    o.k = c.k;
    const SpaceMap m = layoutMap(s.set, o);
    ASSERT_EQ(m.x.size(), static_cast<std::size_t>(c.members));
    std::set<std::pair<float, float>> places;
    for (std::size_t i = 0; i < m.x.size(); ++i) {
      EXPECT_TRUE(std::isfinite(m.x[i]) && std::isfinite(m.y[i])) << c.members << " k " << c.k;
      places.emplace(m.x[i], m.y[i]);
    }
    // The set of points has as many entries as there are compounds only if no two compounds share
    // a point.
    EXPECT_EQ(places.size(), m.x.size()) << "no two compounds on one point: " << c.members << " k " << c.k;
    if (c.members > 0 && c.k <= c.members) {
      // When k fits the set, each list holds k - 1 neighbours, so k 1 gives empty lists.
      EXPECT_EQ(neighbourLists(s.set, o)[0].size(), static_cast<std::size_t>(c.k - 1));
    }
  }
}

TEST(SpaceMap, ReportsProgressAndStopsWhenCancelled) {
  const SeriesSet s(4, 50, 8);
  std::vector<std::size_t> steps;
  MapOptions o;
  o.progress = [&](std::size_t done, std::size_t total) {
    EXPECT_LE(done, total);
    // Progress is kept in thousandths, so the sequence must never go back and the last report must
    // be exactly 1000.
    steps.push_back(done * 1000 / total);
  };
  const SpaceMap m = layoutMap(s.set, o);
  EXPECT_FALSE(m.cancelled);
  ASSERT_FALSE(steps.empty());
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
  EXPECT_EQ(steps.back(), 1000u);

  std::atomic<bool> cancel{false};
  o.cancel = &cancel;
  o.progress = [&](std::size_t done, std::size_t total) {
    // The cancel flag is raised once half the work is reported done, and the layout must then come
    // back marked cancelled.
    if (done * 2 >= total) cancel = true;
  };
  EXPECT_TRUE(layoutMap(s.set, o).cancelled);
}

}  // namespace
}  // namespace molview

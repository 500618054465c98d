/*
 * Checks the fingerprint search functions by comparing each fast result with a plain loop over
 * `tanimoto`. `RandomSet` fills fingerprint words and presence flags from a seeded `std::mt19937`,
 * then builds a `FingerprintSet` from them, so every run sees the same data. The tests then hold
 * `nearestNeighbours`, `largestSimilarity`, `similarPairs` and `similarPairBatches` against those
 * loops, with one and three threads and with and without a class filter. Batching must keep the
 * same pairs in the same order. An exception thrown on a worker must reach the caller, and
 * progress and cancellation are checked through `PairSearch`.
 */
#include "fingerprint_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <random>
#include <span>
#include <stdexcept>
#include <string>

namespace molview {
namespace {

// Random fingerprints of few bits (many ties and shared bit counts), some compounds without one.
struct RandomSet {
  std::vector<FingerprintWords> words;
  std::vector<bool> present;
  FingerprintSet set;
  explicit RandomSet(std::size_t n, unsigned seed = 7) : words(n), present(n, true) {
    std::mt19937 rng(seed);
    for (std::size_t k = 0; k < n; ++k) {
      words[k].fill(0);
      // Up to 11 set bits per compound, all drawn from bits 0 to 39 of word 0. A repeated draw
      // sets a bit already set, so some compounds have fewer bits.
      const int bits = static_cast<int>(rng() % 12);
      for (int b = 0; b < bits; ++b) {
        const unsigned bit = rng() % 40;  // a narrow range: overlaps are common
        words[k][bit / 64] |= std::uint64_t{1} << (bit % 64);
      }
      // About one compound in ten is marked absent.
      present[k] = rng() % 10 != 0;
    }
    set = FingerprintSet(words, present);
  }
};

// The similarity is common bits over bits in either. 0b1111 against 0b0011 plus bit 63 of word 31
// shares 2 bits out of 5, giving 0.4. Two empty vectors count as 1.0.
TEST(Tanimoto, AsRdkitCountsIt) {
  FingerprintWords a{}, b{};
  EXPECT_EQ(tanimoto(a, b), 1.0);  // two empty vectors
  a[0] = 0b1111;
  EXPECT_EQ(tanimoto(a, b), 0.0);
  b[0] = 0b0011;
  b[31] = std::uint64_t{1} << 63;
  EXPECT_EQ(tanimoto(a, b), 2.0 / 5.0);
}

// `has` and `words` are looked up by the original compound index. `presentCount` counts only
// compounds marked present.
TEST(FingerprintSet, KeepsCompoundIndicesAndLeavesOutThoseWithout) {
  const RandomSet r(300);
  std::size_t present = 0;
  for (std::size_t k = 0; k < r.words.size(); ++k) {
    ASSERT_EQ(r.set.has(k), r.present[k]);
    if (!r.present[k]) continue;
    ++present;
    EXPECT_EQ(r.set.words(k), r.words[k]);
  }
  EXPECT_EQ(r.set.presentCount(), present);
}

// The bounds must never change the answer: compare with comparing everything.
TEST(NearestNeighbours, EqualTheFullScanWithTiesInCompoundOrder) {
  const RandomSet r(400);
  for (std::size_t q : {0u, 1u, 17u, 250u, 399u}) {
    for (std::size_t k : {1u, 5u, 30u, 1000u}) {
      std::vector<Neighbour> all;
      for (std::size_t c = 0; c < r.words.size(); ++c)
        if (r.present[c] && c != q) all.push_back({c, tanimoto(r.words[q], r.words[c])});
      std::stable_sort(all.begin(), all.end(),
                       [](const Neighbour& x, const Neighbour& y) { return x.similarity > y.similarity; });
      all.resize(std::min(all.size(), k));
      EXPECT_EQ(nearestNeighbours(r.set, r.words[q], k, q), all) << "query " << q << ", k " << k;
    }
  }
  // An empty set returns no neighbours.
  EXPECT_TRUE(nearestNeighbours(FingerprintSet(), r.words[0], 5).empty());
  // A k beyond any table gives every other compound, nothing reserved for the rest.
  EXPECT_EQ(nearestNeighbours(r.set, r.words[17], 1000000000, 17).size(),
            r.set.presentCount() - (r.present[17] ? 1 : 0));
  // A compound of the set is its own most similar one; an empty set gives 0.
  const std::size_t inSet =
      static_cast<std::size_t>(std::find(r.present.begin(), r.present.end(), true) - r.present.begin());
  // `inSet` is the first compound marked present.
  EXPECT_EQ(largestSimilarity(r.set, r.words[inSet]), 1.0);
  EXPECT_EQ(largestSimilarity(FingerprintSet(), r.words[inSet]), 0.0);
}

// Expected pairs have a < b. The threshold is inclusive (s >= t), and 1/3 falls exactly on ties of
// few-bit vectors. With classes set, pairs within the same class are dropped. One and three
// threads must give the same list.
TEST(SimilarPairs, EqualAllPairsAtEveryThresholdAndClassFilter) {
  const RandomSet r(250);
  std::vector<std::int32_t> classes(r.words.size());
  for (std::size_t k = 0; k < classes.size(); ++k) classes[k] = static_cast<std::int32_t>(k % 3);
  for (double t : {1.0, 0.7, 0.5, 0.3333333333333333, 0.0}) {
    for (bool byClass : {false, true}) {
      std::vector<SimilarPair> want;
      for (std::size_t a = 0; a < r.words.size(); ++a)
        for (std::size_t b = a + 1; b < r.words.size(); ++b) {
          if (!r.present[a] || !r.present[b] || (byClass && classes[a] == classes[b])) continue;
          const double s = tanimoto(r.words[a], r.words[b]);
          if (s >= t) want.push_back({static_cast<std::int32_t>(a), static_cast<std::int32_t>(b), s});
        }
      std::stable_sort(want.begin(), want.end(), [](const SimilarPair& x, const SimilarPair& y) {
        return x.similarity > y.similarity;
      });
      PairSearch search;
      if (byClass) search.classes = classes;
      for (int threads : {1, 3}) {
        search.threads = threads;
        EXPECT_EQ(similarPairs(r.set, t, search), want) << "threshold " << t << ", threads " << threads;
      }
    }
  }
}

// Batches hand out the pairs the whole search returns, in its order, ties included (few bits
// make many), each batch full but the last.
TEST(SimilarPairs, InBatchesTheSamePairsInTheSameOrder) {
  const RandomSet r(200);
  std::vector<std::int32_t> classes(r.words.size());
  // Two classes, alternating by index.
  for (std::size_t k = 0; k < classes.size(); ++k) classes[k] = static_cast<std::int32_t>(k % 2);
  for (double t : {0.0, 0.5, 1.0}) {
    for (bool byClass : {false, true}) {
      PairSearch search;
      if (byClass) search.classes = classes;
      const std::vector<SimilarPair> all = similarPairs(r.set, t, search);
      // Batch ends fall inside runs of equal similarity; one pair a batch where there are few.
      std::vector<std::size_t> batchSizes{all.size() / 13 + 1, all.size() / 2 + 1, all.size(), SIZE_MAX};
      // One pair per batch is tried only on small results, to keep the run short.
      if (all.size() <= 300) batchSizes.push_back(1);
      for (const std::size_t batch : batchSizes) {
        for (int threads : {1, 3}) {
          search.threads = threads;
          std::vector<SimilarPair> streamed;
          std::vector<std::size_t> sizes;
          similarPairBatches(
              r.set, t, batch,
              [&](std::span<const SimilarPair> pairs) {
                sizes.push_back(pairs.size());
                streamed.insert(streamed.end(), pairs.begin(), pairs.end());
              },
              search);
          const std::string trace = "threshold " + std::to_string(t) + ", classes " +
                                    std::to_string(byClass) + ", batch " + std::to_string(batch) +
                                    ", threads " + std::to_string(threads);
          EXPECT_EQ(streamed, all) << trace;
          // Every batch but the last must be full, and the last holds between 1 and `batch` pairs.
          // A search with no pairs may make no calls at all.
          for (std::size_t b = 0; b + 1 < sizes.size(); ++b) EXPECT_EQ(sizes[b], batch) << trace;
          if (!sizes.empty()) {
            EXPECT_GE(sizes.back(), 1u) << trace;
            EXPECT_LE(sizes.back(), batch) << trace;
          }
        }
      }
    }
  }
}

// What a worker throws (here the progress callback, called on the workers) reaches the caller.
TEST(SimilarPairs, AWorkersExceptionArrivesAtTheCaller) {
  // 2000 compounds, so the progress count passes 500 and the throw is reached.
  const RandomSet r(2000);
  struct Case {
    const char* name;
    void (*raise)();
  } cases[] = {{"bad_alloc", [] { throw std::bad_alloc(); }},
               {"runtime_error", [] { throw std::runtime_error("stop"); }}};
  for (const Case& c : cases) {
    PairSearch search;
    search.threads = 3;
    search.progress = [&](std::size_t done, std::size_t) {
      if (done > 500) c.raise();
    };
    for (const bool batches : {false, true}) {
      std::string caught = "nothing";
      try {
        if (batches)
          similarPairBatches(r.set, 0.0, 1000, [](std::span<const SimilarPair>) {}, search);
        else
          similarPairs(r.set, 0.0, search);
      } catch (const std::bad_alloc&) {
        caught = "bad_alloc";
      } catch (const std::runtime_error&) {
        caught = "runtime_error";
      }
      // The caller must see the same exception type the worker threw, both when batching and when
      // collecting all pairs at once.
      EXPECT_EQ(caught, c.name) << (batches ? "in batches" : "all at once");
    }
  }
}

TEST(SimilarPairs, ReportsProgressAndStopsWhenCancelled) {
  const RandomSet r(2000);
  std::size_t last = 0, total = 0;
  PairSearch search;
  search.progress = [&](std::size_t done, std::size_t all) { last = done, total = all; };
  EXPECT_FALSE(similarPairs(r.set, 0.5, search).empty());
  // The final report gives done equal to total, and both equal the number of present compounds.
  EXPECT_EQ(last, r.set.presentCount());
  EXPECT_EQ(total, r.set.presentCount());
  std::atomic<bool> cancel{true};
  search.cancel = &cancel;
  // With the flag already set before the call, the search returns no pairs.
  EXPECT_TRUE(similarPairs(r.set, 0.5, search).empty());
}

}  // namespace
}  // namespace molview

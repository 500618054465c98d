#include "fingerprint_set.h"

#include <algorithm>
#include <bit>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace molview {

namespace {

// The hot loops count bits with the processor's POPCNT where it has one (every x86-64 of the last
// fifteen years); without it the same code is built for the baseline. GCC picks the clone once.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define QM_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define QM_POPCOUNT_CLONES
#endif

int commonBits(const FingerprintWords& a, const FingerprintWords& b) {
  int n = 0;
  for (std::size_t w = 0; w < kFingerprintWords; ++w) n += std::popcount(a[w] & b[w]);
  return n;
}

int bitsOf(const FingerprintWords& a) {
  int n = 0;
  for (std::uint64_t w : a) n += std::popcount(w);
  return n;
}

// The bits query has in common with each of count fingerprints.
QM_POPCOUNT_CLONES void commonBitsRun(const FingerprintWords& query, const FingerprintWords* words,
                                      std::size_t count, std::int32_t* out) {
  for (std::size_t i = 0; i < count; ++i) {
    int n = 0;
    for (std::size_t w = 0; w < kFingerprintWords; ++w) n += std::popcount(query[w] & words[i][w]);
    out[i] = n;
  }
}

// Runs are counted this many at a time, into a buffer that stays in the first-level cache.
constexpr std::size_t kRun = 1024;

// The best k so far, best first: higher similarity, then the lower compound index.
bool better(const Neighbour& x, const Neighbour& y) {
  return x.similarity > y.similarity || (x.similarity == y.similarity && x.index < y.index);
}

}  // namespace

double tanimoto(const FingerprintWords& a, const FingerprintWords& b) {
  return tanimotoOfCounts(commonBits(a, b), bitsOf(a), bitsOf(b));
}

FingerprintSet::FingerprintSet(const std::vector<FingerprintWords>& words, const std::vector<bool>& present) {
  if (words.size() != present.size()) throw std::invalid_argument("fingerprints and presence differ in size");
  const std::size_t n = words.size();
  slotOf_.assign(n, -1);
  std::vector<std::int32_t> bits(n, -1);
  std::vector<std::size_t> perCount(kFingerprintBits + 2, 0);
  for (std::size_t k = 0; k < n; ++k) {
    if (!present[k]) continue;
    bits[k] = bitsOf(words[k]);
    ++perCount[static_cast<std::size_t>(bits[k]) + 1];
  }
  for (std::size_t b = 1; b < perCount.size(); ++b) perCount[b] += perCount[b - 1];
  firstSlot_ = perCount;  // firstSlot_[b]: slots with fewer than b bits
  const std::size_t total = perCount.back();
  words_.resize(total);
  bitCounts_.resize(total);
  compoundOf_.resize(total);
  std::vector<std::size_t> next(perCount.begin(), perCount.end() - 1);
  for (std::size_t k = 0; k < n; ++k) {
    if (bits[k] < 0) continue;
    const std::size_t s = next[static_cast<std::size_t>(bits[k])]++;
    words_[s] = words[k];
    bitCounts_[s] = bits[k];
    compoundOf_[s] = static_cast<std::int32_t>(k);
    slotOf_[k] = static_cast<std::int32_t>(s);
  }
}

const FingerprintWords& FingerprintSet::words(std::size_t k) const {
  return words_[static_cast<std::size_t>(slotOf_[k])];
}

int FingerprintSet::bitCount(std::size_t k) const { return bitCounts_[static_cast<std::size_t>(slotOf_[k])]; }

std::vector<Neighbour> nearestNeighbours(const FingerprintSet& set, const FingerprintWords& query,
                                         std::size_t k, std::size_t exclude) {
  std::vector<Neighbour> best;
  if (k == 0 || set.presentCount() == 0) return best;
  best.reserve(k + 1);
  const int q = bitsOf(query);
  std::vector<std::int32_t> common(kRun);
  auto scanBand = [&](int b) {
    for (std::size_t first = set.firstSlot(b), end = set.firstSlot(b + 1); first < end; first += kRun) {
      const std::size_t count = std::min(kRun, end - first);
      commonBitsRun(query, &set.wordsAt(first), count, common.data());
      for (std::size_t i = 0; i < count; ++i) {
        const std::size_t c = set.compoundOf(first + i);
        if (c == exclude) continue;
        const Neighbour n{c, tanimotoOfCounts(common[i], q, b)};
        if (best.size() == k && !better(n, best.back())) continue;
        best.insert(std::upper_bound(best.begin(), best.end(), n, better), n);
        if (best.size() > k) best.pop_back();
      }
    }
  };
  // A band is read only while its bound can still reach the k-th best (equal may win on order).
  auto worth = [&](int b) {
    return best.size() < k || tanimotoOfCounts(std::min(q, b), q, b) >= best.back().similarity;
  };
  const int maxBits = static_cast<int>(kFingerprintBits);
  scanBand(q);
  int lo = q - 1, hi = q + 1;
  while (lo >= 0 || hi <= maxBits) {
    const double loBound = lo >= 0 ? tanimotoOfCounts(lo, q, lo) : -1;
    const double hiBound = hi <= maxBits ? tanimotoOfCounts(q, q, hi) : -1;
    const int b = loBound >= hiBound ? lo : hi;
    if (!worth(b)) break;  // the other side's bound is no larger
    scanBand(b);
    if (b == lo)
      --lo;
    else
      ++hi;
  }
  return best;
}

double largestSimilarity(const FingerprintSet& set, const FingerprintWords& query) {
  const std::vector<Neighbour> best = nearestNeighbours(set, query, 1);
  return best.empty() ? 0.0 : best.front().similarity;
}

std::vector<SimilarPair> similarPairs(const FingerprintSet& set, double threshold, const PairSearch& search) {
  const std::size_t slots = set.presentCount();
  if (!search.classes.empty() && search.classes.size() != set.size())
    throw std::invalid_argument("one class per compound is needed");
  // The last slot each bit count pairs with: beyond it the bound min/max falls below threshold.
  std::vector<std::size_t> endSlot(kFingerprintBits + 1);
  for (int a = 0, b = 0; a <= static_cast<int>(kFingerprintBits); ++a) {
    b = std::max(b, a);
    while (b + 1 <= static_cast<int>(kFingerprintBits) && tanimotoOfCounts(a, a, b + 1) >= threshold) ++b;
    endSlot[static_cast<std::size_t>(a)] =
        tanimotoOfCounts(a, a, b) >= threshold ? set.firstSlot(b + 1) : set.firstSlot(a);
  }
  // Within each band the compounds are taken in order of class, so that one meets only the runs
  // of the other classes: with two classes, half the comparisons.
  const bool byClass = !search.classes.empty();
  std::vector<std::size_t> order(slots);  // position -> slot
  for (std::size_t p = 0; p < slots; ++p) order[p] = p;
  std::vector<std::int32_t> classAt(slots, 0);
  std::vector<FingerprintWords> sorted;
  if (byClass) {
    auto classOfSlot = [&](std::size_t slot) { return search.classes[set.compoundOf(slot)]; };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
      return set.bitCountAt(x) != set.bitCountAt(y) ? set.bitCountAt(x) < set.bitCountAt(y)
                                                    : classOfSlot(x) < classOfSlot(y);
    });
    sorted.resize(slots);
    for (std::size_t p = 0; p < slots; ++p) {
      sorted[p] = set.wordsAt(order[p]);
      classAt[p] = classOfSlot(order[p]);
    }
  }
  const FingerprintWords* words = byClass ? sorted.data() : (slots ? &set.wordsAt(0) : nullptr);
  // Runs of one bit count and class: [runStart[r], runStart[r + 1]).
  std::vector<std::size_t> runStart;
  std::vector<std::int32_t> runOf(slots);
  for (std::size_t p = 0; p < slots; ++p) {
    if (p == 0 || set.bitCountAt(order[p]) != set.bitCountAt(order[p - 1]) || classAt[p] != classAt[p - 1])
      runStart.push_back(p);
    runOf[p] = static_cast<std::int32_t>(runStart.size() - 1);
  }
  runStart.push_back(slots);

  constexpr std::size_t kChunk = 64;
  std::atomic<std::size_t> nextChunk{0};
  std::mutex lock;
  std::size_t done = 0;
  std::vector<SimilarPair> all;
  auto work = [&] {
    std::vector<SimilarPair> found;
    std::vector<std::int32_t> common(kRun);
    while (!(search.cancel && search.cancel->load(std::memory_order_relaxed))) {
      const std::size_t first = nextChunk.fetch_add(kChunk);
      if (first >= slots) break;
      const std::size_t last = std::min(slots, first + kChunk);
      for (std::size_t i = first; i < last; ++i) {
        const int a = set.bitCountAt(order[i]);
        const FingerprintWords& wa = words[i];
        const std::size_t end = endSlot[static_cast<std::size_t>(a)];
        for (std::size_t r = static_cast<std::size_t>(runOf[i]); runStart[r] < end; ++r) {
          if (byClass && classAt[runStart[r]] == classAt[i]) continue;
          const std::size_t runEnd = std::min(runStart[r + 1], end);
          for (std::size_t from = std::max(runStart[r], i + 1); from < runEnd; from += kRun) {
            const std::size_t count = std::min(kRun, runEnd - from);
            commonBitsRun(wa, words + from, count, common.data());
            for (std::size_t k = 0; k < count; ++k) {
              const std::size_t j = from + k;
              const double s = tanimotoOfCounts(common[k], a, set.bitCountAt(order[j]));
              if (s < threshold) continue;
              const auto ci = static_cast<std::int32_t>(set.compoundOf(order[i]));
              const auto cj = static_cast<std::int32_t>(set.compoundOf(order[j]));
              found.push_back({std::min(ci, cj), std::max(ci, cj), s});
            }
          }
        }
      }
      if (search.progress) {
        const std::lock_guard<std::mutex> hold(lock);
        done += last - first;
        search.progress(done, slots);
      }
    }
    const std::lock_guard<std::mutex> hold(lock);
    all.insert(all.end(), found.begin(), found.end());
  };
  const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
  const unsigned threads = search.threads > 0 ? static_cast<unsigned>(search.threads) : hardware;
  std::vector<std::jthread> helpers;
  for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
  helpers.clear();
  std::sort(all.begin(), all.end(), [](const SimilarPair& x, const SimilarPair& y) {
    if (x.similarity != y.similarity) return x.similarity > y.similarity;
    return x.a != y.a ? x.a < y.a : x.b < y.b;
  });
  return all;
}

}  // namespace molview

#include "fingerprint_set.h"

#include <algorithm>
#include <bit>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "parallel_for.h"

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
  // k may be far more than there are compounds (a user's number): no more can be found.
  k = std::min(k, set.presentCount());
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

namespace {

// The order pairs are handed out in: most similar first, then by a, then by b.
bool pairBefore(const SimilarPair& x, const SimilarPair& y) {
  if (x.similarity != y.similarity) return x.similarity > y.similarity;
  return x.a != y.a ? x.a < y.a : x.b < y.b;
}

// The slots as the pair search walks them: by bit count and, within a bit count, by class, so
// that one meets only the runs of the other classes (with two classes, half the comparisons).
struct PairLayout {
  bool byClass = false;
  std::vector<std::size_t> order;  // position -> slot
  std::vector<std::int32_t> classAt;
  std::vector<FingerprintWords> sorted;
  const FingerprintWords* words = nullptr;
  // Runs of one bit count and class: [runStart[r], runStart[r + 1]), of runBits[r] bits.
  std::vector<std::size_t> runStart;
  std::vector<std::int32_t> runBits;
  std::vector<std::int32_t> runOf;
  // The end of the slots each bit count pairs with at the threshold: beyond it the bound
  // min/max falls below.
  std::vector<std::size_t> endSlot;

  PairLayout(const FingerprintSet& set, double threshold, std::span<const std::int32_t> classes) {
    const std::size_t slots = set.presentCount();
    endSlot.resize(kFingerprintBits + 1);
    for (int a = 0, b = 0; a <= static_cast<int>(kFingerprintBits); ++a) {
      b = std::max(b, a);
      while (b + 1 <= static_cast<int>(kFingerprintBits) && tanimotoOfCounts(a, a, b + 1) >= threshold) ++b;
      endSlot[static_cast<std::size_t>(a)] =
          tanimotoOfCounts(a, a, b) >= threshold ? set.firstSlot(b + 1) : set.firstSlot(a);
    }
    byClass = !classes.empty();
    order.resize(slots);
    for (std::size_t p = 0; p < slots; ++p) order[p] = p;
    classAt.assign(slots, 0);
    if (byClass) {
      auto classOfSlot = [&](std::size_t slot) { return classes[set.compoundOf(slot)]; };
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
    words = byClass ? sorted.data() : (slots ? &set.wordsAt(0) : nullptr);
    runOf.resize(slots);
    for (std::size_t p = 0; p < slots; ++p) {
      if (p == 0 || set.bitCountAt(order[p]) != set.bitCountAt(order[p - 1]) || classAt[p] != classAt[p - 1]) {
        runStart.push_back(p);
        runBits.push_back(set.bitCountAt(order[p]));
      }
      runOf[p] = static_cast<std::int32_t>(runStart.size() - 1);
    }
    runStart.push_back(slots);
  }
};

struct PairPass {
  std::vector<SimilarPair> pairs;  // in order
  bool complete = false;           // pairs holds every pair left; else exactly `limit` of them
};

// The first `limit` pairs after `after` (from the first when null). Every thread adds what it
// finds to one list; when that list reaches twice the limit it is cut back to the limit, and
// the similarity of the last pair kept becomes a floor below which nothing is kept (nor is a
// band read whose bound lies below it). So at most about twice the limit is ever held.
PairPass pairPass(const FingerprintSet& set, const PairLayout& layout, double threshold,
                  const PairSearch& search, const SimilarPair* after, std::size_t limit) {
  const std::size_t slots = set.presentCount();
  const std::size_t cap = limit > SIZE_MAX / 2 ? SIZE_MAX : 2 * limit;
  constexpr std::size_t kFlush = 4096;
  std::mutex lock;
  std::vector<SimilarPair> kept;
  // Flushes add at most kFlush to fewer than cap: one block, never grown past that.
  if (cap != SIZE_MAX) kept.reserve(cap + kFlush);
  bool trimmed = false;
  std::atomic<double> floor{threshold};
  std::size_t done = 0;
  auto keep = [&](std::vector<SimilarPair>& found) {  // under the lock
    kept.insert(kept.end(), found.begin(), found.end());
    found.clear();
    if (kept.size() < cap) return;
    const auto last = kept.begin() + static_cast<std::ptrdiff_t>(limit - 1);
    std::nth_element(kept.begin(), last, kept.end(), pairBefore);
    kept.resize(limit);
    trimmed = true;
    floor.store(std::max(floor.load(std::memory_order_relaxed), kept.back().similarity),
                std::memory_order_relaxed);
  };
  const FingerprintWords* words = layout.words;
  quillmark::parallelFor(
      slots,
      {.threads = static_cast<unsigned>(std::max(search.threads, 0)), .chunk = 64, .cancel = search.cancel},
      [&](std::size_t first, std::size_t last) {
        std::vector<SimilarPair> found;
        std::vector<std::int32_t> common(kRun);
        for (std::size_t i = first; i < last; ++i) {
          const double least = floor.load(std::memory_order_relaxed);
          const int a = set.bitCountAt(layout.order[i]);
          const FingerprintWords& wa = words[i];
          const std::size_t end = layout.endSlot[static_cast<std::size_t>(a)];
          const auto ci = static_cast<std::int32_t>(set.compoundOf(layout.order[i]));
          for (std::size_t r = static_cast<std::size_t>(layout.runOf[i]); layout.runStart[r] < end; ++r) {
            if (layout.byClass && layout.classAt[layout.runStart[r]] == layout.classAt[i]) continue;
            // Runs rise in bit count: once the bound is below a raised floor, so is every later
            // run's (up to the threshold, endSlot has bounded them already).
            if (least > threshold && tanimotoOfCounts(a, a, layout.runBits[r]) < least) break;
            const std::size_t runEnd = std::min(layout.runStart[r + 1], end);
            for (std::size_t from = std::max(layout.runStart[r], i + 1); from < runEnd; from += kRun) {
              const std::size_t count = std::min(kRun, runEnd - from);
              commonBitsRun(wa, words + from, count, common.data());
              for (std::size_t k = 0; k < count; ++k) {
                const std::size_t j = from + k;
                const double s = tanimotoOfCounts(common[k], a, set.bitCountAt(layout.order[j]));
                if (s < least) continue;
                const auto cj = static_cast<std::int32_t>(set.compoundOf(layout.order[j]));
                const SimilarPair pair{std::min(ci, cj), std::max(ci, cj), s};
                if (after && !pairBefore(*after, pair)) continue;
                found.push_back(pair);
                if (found.size() < kFlush) continue;
                const std::lock_guard<std::mutex> hold(lock);
                keep(found);
              }
            }
          }
        }
        const std::lock_guard<std::mutex> hold(lock);
        keep(found);
        if (search.progress) {
          done += last - first;
          search.progress(done, slots);
        }
      });
  std::sort(kept.begin(), kept.end(), pairBefore);
  PairPass pass;
  pass.complete = !trimmed;
  if (trimmed) kept.resize(limit);
  pass.pairs = std::move(kept);
  return pass;
}

void checkClasses(const FingerprintSet& set, const PairSearch& search) {
  if (!search.classes.empty() && search.classes.size() != set.size())
    throw std::invalid_argument("one class per compound is needed");
}

}  // namespace

std::vector<SimilarPair> similarPairs(const FingerprintSet& set, double threshold, const PairSearch& search) {
  checkClasses(set, search);
  const PairLayout layout(set, threshold, search.classes);
  return pairPass(set, layout, threshold, search, nullptr, SIZE_MAX).pairs;
}

void similarPairBatches(const FingerprintSet& set, double threshold, std::size_t batchSize,
                        const std::function<void(std::span<const SimilarPair>)>& take,
                        const PairSearch& search) {
  checkClasses(set, search);
  const std::size_t limit = std::max<std::size_t>(batchSize, 1);
  const PairLayout layout(set, threshold, search.classes);
  std::optional<SimilarPair> after;
  for (;;) {
    const PairPass pass = pairPass(set, layout, threshold, search, after ? &*after : nullptr, limit);
    const std::span<const SimilarPair> pairs(pass.pairs);
    for (std::size_t from = 0; from < pairs.size(); from += limit)
      take(pairs.subspan(from, std::min(limit, pairs.size() - from)));
    if (pass.complete || (search.cancel && search.cancel->load())) return;
    after = pass.pairs.back();
  }
}

}  // namespace molview

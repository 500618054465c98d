#include "space_map.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <numeric>

#include "parallel_for.h"

namespace molview {

namespace {

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define QM_MAP_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define QM_MAP_POPCOUNT_CLONES
#endif

// Counter-based random numbers: every draw is a function of (seed, step, item, draw), so no
// state is shared between threads and the order of work does not matter.
std::uint64_t mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}
std::uint64_t draw(std::uint64_t seed, std::uint64_t a, std::uint64_t b, std::uint64_t c = 0) {
  return mix(mix(mix(seed ^ 0x5851F42D4C957F2Dull) ^ a) + b * 0xD6E8FEB86659FD93ull + c);
}
// r's high half scaled to [0, n), without a division.
std::size_t below(std::uint64_t r, std::size_t n) { return static_cast<std::size_t>(((r >> 32) * n) >> 32); }
double unit(std::uint64_t r) { return static_cast<double>(r >> 11) * 0x1p-53; }  // [0, 1)

enum Stream : std::uint64_t { kStart = 1, kCandidateStream, kInit, kNegative };

// The threads asked for, or every CPU this process may use.
unsigned threadCount(int asked) {
  return asked > 0 ? static_cast<unsigned>(asked) : quillmark::availableThreads();
}

bool stopped(const std::atomic<bool>* cancel) { return cancel && cancel->load(std::memory_order_relaxed); }

// The compounds with a fingerprint, densely numbered in compound order.
struct Points {
  std::vector<std::size_t> compound;
  std::vector<FingerprintWords> words;
  std::vector<std::int32_t> bits;
  std::vector<std::int32_t> denseOf;  // per compound; -1 without a fingerprint
  std::size_t size() const { return compound.size(); }
};

Points pointsOf(const FingerprintSet& set) {
  Points p;
  p.denseOf.assign(set.size(), -1);
  for (std::size_t c = 0; c < set.size(); ++c) {
    if (!set.has(c)) continue;
    p.denseOf[c] = static_cast<std::int32_t>(p.compound.size());
    p.compound.push_back(c);
    p.words.push_back(set.words(c));
    p.bits.push_back(set.bitCount(c));
  }
  return p;
}

// Jaccard distance, 1 - RDKit's Tanimoto (0 for two empty fingerprints, as scipy has it).
inline double distance(const Points& pts, std::size_t p, std::size_t q) {
  const FingerprintWords &a = pts.words[p], &b = pts.words[q];
  int common = 0;
  for (std::size_t w = 0; w < kFingerprintWords; ++w) common += std::popcount(a[w] & b[w]);
  return 1.0 - tanimotoOfCounts(common, pts.bits[p], pts.bits[q]);
}

// Each point's n nearest others, nearest first, ties by the lower index (dense numbers).
struct Knn {
  std::size_t n = 0;
  std::vector<std::int32_t> index;  // point * n + j
  std::vector<double> dist;
};

// Steps the progress callback counts in all; the stages take fixed shares of them.
constexpr std::size_t kSteps = 1000;
constexpr std::size_t kNeighbourSteps = 400, kGraphSteps = 450, kInitSteps = 500;

class Progress {
public:
  explicit Progress(const MapOptions& o) : o_(o) {}
  void at(std::size_t step) {
    if (!o_.progress) return;
    const std::lock_guard<std::mutex> hold(lock_);
    if (step <= last_) return;
    last_ = step;
    o_.progress(step, kSteps);
  }

private:
  const MapOptions& o_;
  std::mutex lock_;
  std::size_t last_ = 0;
};

void exactKnn(const FingerprintSet& set, const Points& pts, Knn& knn, unsigned threads, const MapOptions& o,
              Progress& progress) {
  const std::size_t m = pts.size();
  std::atomic<std::size_t> done{0};
  quillmark::parallelFor(m, {threads, 64, o.cancel}, [&](std::size_t first, std::size_t last) {
    for (std::size_t p = first; p < last; ++p) {
      const std::vector<Neighbour> near = nearestNeighbours(set, pts.words[p], knn.n, pts.compound[p]);
      for (std::size_t j = 0; j < knn.n; ++j) {
        knn.index[p * knn.n + j] = pts.denseOf[near[j].index];
        knn.dist[p * knn.n + j] = 1.0 - near[j].similarity;
      }
    }
    progress.at((done += last - first) * kNeighbourSteps / m);
  });
}

// Nearest-neighbour descent: a neighbour of a neighbour is likely a neighbour. Each round pairs
// the new entries of every point's lists (its own and those that name it) and offers each pair
// to both points. A list keeps the n best of all it was offered under (distance, index), which
// does not depend on the order of the offers, so the rounds give the same lists on any number of
// threads.
class Descent {
public:
  Descent(const Points& pts, std::size_t n, std::uint64_t seed)
      : pts_(pts), n_(n), m_(pts.size()), seed_(seed), rows_(m_ * n), worst_(m_),
        locks_(std::make_unique<std::atomic_flag[]>(m_)) {}

  void start(unsigned threads, const std::atomic<bool>* cancel) {
    quillmark::parallelFor(m_, {threads, 256, cancel}, [&](std::size_t first, std::size_t last) {
      std::vector<std::int32_t> chosen;
      for (std::size_t p = first; p < last; ++p) {
        chosen.clear();
        for (std::uint64_t t = 0; chosen.size() < n_; ++t) {
          const auto q = static_cast<std::int32_t>(draw(seed_, kStart, p, t) % m_);
          if (static_cast<std::size_t>(q) != p && std::find(chosen.begin(), chosen.end(), q) == chosen.end())
            chosen.push_back(q);
        }
        Entry* row = &rows_[p * n_];
        for (std::size_t j = 0; j < n_; ++j)
          row[j] = {distance(pts_, p, static_cast<std::size_t>(chosen[j])), chosen[j], true};
        std::sort(row, row + n_, before);
        worst_[p].store(row[n_ - 1].d, std::memory_order_relaxed);
      }
    });
  }

  // One round; the number of entries that changed.
  std::size_t round(std::size_t r, unsigned threads, const std::atomic<bool>* cancel) {
    // The candidates: new and old entries of each list, and the points whose lists name it, each
    // list capped at kCandidates by a random priority. All lists in two flat arrays (counted,
    // then filled), not a vector per point: at 100,000 points those allocations were a good
    // part of a round.
    Candidates fresh(m_), old(m_);
    for (const bool filling : {false, true}) {
      if (filling) fresh.place(), old.place();
      for (std::size_t p = 0; p < m_; ++p)
        for (std::size_t j = 0; j < n_; ++j) {
          Entry& e = rows_[p * n_ + j];
          Candidates& c = e.fresh ? fresh : old;
          if (filling) {
            c.add(p, e.q);
            c.add(static_cast<std::size_t>(e.q), static_cast<std::int32_t>(p));
            e.fresh = false;
          } else {
            ++c.size[p];
            ++c.size[static_cast<std::size_t>(e.q)];
          }
        }
    }
    quillmark::parallelFor(m_, {threads, 256, cancel}, [&](std::size_t first, std::size_t last) {
      std::vector<std::pair<std::uint64_t, std::int32_t>> ranked;
      for (std::size_t p = first; p < last; ++p) {
        for (Candidates* c : {&fresh, &old}) {
          std::int32_t* list = c->items.data() + c->start[p];
          std::sort(list, list + c->size[p]);
          std::int32_t* end = std::unique(list, list + c->size[p]);
          c->size[p] = static_cast<std::uint32_t>(end - list);
          if (c->size[p] <= kCandidates) continue;
          ranked.clear();
          for (const std::int32_t* q = list; q != end; ++q)
            ranked.emplace_back(draw(seed_, kCandidateStream + 16 * r, p, static_cast<std::uint64_t>(*q)), *q);
          std::nth_element(ranked.begin(), ranked.begin() + kCandidates, ranked.end());
          for (std::size_t i = 0; i < kCandidates; ++i) list[i] = ranked[i].second;
          std::sort(list, list + kCandidates);
          c->size[p] = kCandidates;
        }
      }
    });
    if (stopped(cancel)) return 0;
    quillmark::parallelFor(m_, {threads, 64, cancel},
                           [&](std::size_t first, std::size_t last) { join(fresh, old, first, last); });
    std::size_t changed = 0;
    for (const Entry& e : rows_) changed += e.fresh;
    return changed;
  }

  void result(Knn& knn) const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      knn.index[i] = rows_[i].q;
      knn.dist[i] = rows_[i].d;
    }
  }

private:
  struct Entry {
    double d = 0;
    std::int32_t q = 0;
    bool fresh = false;
  };
  static bool before(const Entry& x, const Entry& y) { return x.d < y.d || (x.d == y.d && x.q < y.q); }
  static constexpr std::size_t kCandidates = 20;

  // Each point's candidate list: items[start[p], start[p] + size[p]).
  struct Candidates {
    explicit Candidates(std::size_t m) : start(m + 1, 0), size(m, 0) {}
    // Counted: the lists placed end to end, emptied to be filled.
    void place() {
      for (std::size_t p = 0; p + 1 < start.size(); ++p) start[p + 1] = start[p] + size[p];
      items.resize(start.back());
      std::fill(size.begin(), size.end(), 0u);
    }
    void add(std::size_t p, std::int32_t q) { items[start[p] + size[p]++] = q; }
    std::vector<std::size_t> start;
    std::vector<std::uint32_t> size;
    std::vector<std::int32_t> items;
  };

  QM_MAP_POPCOUNT_CLONES void join(const Candidates& fresh, const Candidates& old, std::size_t first, std::size_t last) {
    for (std::size_t p = first; p < last; ++p) {
      const std::int32_t* nw = fresh.items.data() + fresh.start[p];
      const std::size_t count = fresh.size[p];
      for (std::size_t i = 0; i < count; ++i) {
        const auto u = static_cast<std::size_t>(nw[i]);
        auto pair = [&](std::int32_t other) {
          const auto v = static_cast<std::size_t>(other);
          if (v == u) return;
          const FingerprintWords &a = pts_.words[u], &b = pts_.words[v];
          int common = 0;
          for (std::size_t w = 0; w < kFingerprintWords; ++w) common += std::popcount(a[w] & b[w]);
          const double d = 1.0 - tanimotoOfCounts(common, pts_.bits[u], pts_.bits[v]);
          offer(u, {d, other, true});
          offer(v, {d, nw[i], true});
        };
        for (std::size_t j = i + 1; j < count; ++j) pair(nw[j]);
        for (std::size_t j = 0; j < old.size[p]; ++j) pair(old.items[old.start[p] + j]);
      }
    }
  }

  void offer(std::size_t p, const Entry& e) {
    // Worse than the list's last: rejected without the lock (the last only ever improves).
    if (e.d > worst_[p].load(std::memory_order_relaxed)) return;
    while (locks_[p].test_and_set(std::memory_order_acquire)) {
    }
    Entry* row = &rows_[p * n_];
    if (before(e, row[n_ - 1]) && std::none_of(row, row + n_, [&](const Entry& x) { return x.q == e.q; })) {
      std::size_t j = n_ - 1;
      for (; j > 0 && before(e, row[j - 1]); --j) row[j] = row[j - 1];
      row[j] = e;
      worst_[p].store(row[n_ - 1].d, std::memory_order_relaxed);
    }
    locks_[p].clear(std::memory_order_release);
  }

  const Points& pts_;
  std::size_t n_, m_;
  std::uint64_t seed_;
  std::vector<Entry> rows_;
  std::vector<std::atomic<double>> worst_;
  std::unique_ptr<std::atomic_flag[]> locks_;
};

void descentKnn(const Points& pts, Knn& knn, unsigned threads, const MapOptions& o, Progress& progress) {
  const std::size_t m = pts.size();
  Descent descent(pts, knn.n, o.seed);
  descent.start(threads, o.cancel);
  // Rounds until fewer than 1 in 1000 entries change, as pynndescent stops.
  const std::size_t rounds = std::max<std::size_t>(5, static_cast<std::size_t>(std::log2(double(m))));
  for (std::size_t r = 0; r < rounds && !stopped(o.cancel); ++r) {
    const std::size_t changed = descent.round(r, threads, o.cancel);
    progress.at((r + 1) * kNeighbourSteps / rounds);
    if (static_cast<double>(changed) <= 0.001 * static_cast<double>(m * knn.n)) break;
  }
  descent.result(knn);
}

Knn nearest(const FingerprintSet& set, const Points& pts, const MapOptions& o, unsigned threads,
            Progress& progress) {
  Knn knn;
  const std::size_t m = pts.size();
  const std::size_t k = static_cast<std::size_t>(std::max(1, o.k));
  knn.n = std::min(k, m) - (m > 0 ? 1 : 0);
  knn.index.assign(m * knn.n, 0);
  knn.dist.assign(m * knn.n, 0.0);
  if (knn.n == 0) return knn;
  const bool exact = o.neighbours == NeighbourMethod::Exact ||
                     (o.neighbours == NeighbourMethod::Automatic && m <= kExactNeighbourLimit) ||
                     m <= 4 * (knn.n + 1);
  if (exact)
    exactKnn(set, pts, knn, threads, o, progress);
  else
    descentKnn(pts, knn, threads, o, progress);
  return knn;
}

// The fuzzy neighbour graph, symmetric, as rows of (tail, weight) sorted by tail.
struct Graph {
  std::vector<std::size_t> start;  // row p: start[p] .. start[p + 1]
  std::vector<std::int32_t> tail;
  std::vector<double> weight;
};

// umap-learn's smooth_knn_dist: rho the nearest non-zero distance, sigma such that the
// memberships exp(-(d - rho) / sigma) add up to log2(k).
std::vector<double> memberships(const Knn& knn, std::size_t m) {
  const std::size_t n = knn.n, k = n + 1;  // the point itself is the first of its k
  const double target = std::log2(static_cast<double>(k));
  double total = 0;
  for (double d : knn.dist) total += d;
  const double meanAll = total / static_cast<double>(m * k);
  std::vector<double> w(m * n);
  for (std::size_t p = 0; p < m; ++p) {
    const double* d = knn.dist.data() + p * n;  // n may be 0 (k = 1)
    double rho = 0, sum = 0;
    for (std::size_t j = 0; j < n; ++j) {
      sum += d[j];
      if (rho == 0 && d[j] > 0) rho = d[j];
    }
    double lo = 0, hi = std::numeric_limits<double>::infinity(), mid = 1;
    for (int it = 0; it < 64; ++it) {
      double psum = 0;
      for (std::size_t j = 0; j < n; ++j) {
        const double x = d[j] - rho;
        psum += x > 0 ? std::exp(-(x / mid)) : 1.0;
      }
      if (std::fabs(psum - target) < 1e-5) break;
      if (psum > target) {
        hi = mid;
        mid = (lo + hi) / 2;
      } else {
        lo = mid;
        mid = std::isinf(hi) ? mid * 2 : (lo + hi) / 2;
      }
    }
    double sigma = mid;
    const double floor = 1e-3 * (rho > 0 ? sum / static_cast<double>(k) : meanAll);
    sigma = std::max(sigma, floor);
    for (std::size_t j = 0; j < n; ++j) {
      const double x = d[j] - rho;
      w[p * n + j] = x <= 0 || sigma == 0 ? 1.0 : std::exp(-(x / sigma));
    }
  }
  return w;
}

// The fuzzy union a + b - ab of the two directions; edges under max / epochs dropped as
// umap-learn drops them (they would never be sampled).
Graph fuzzyGraph(const Knn& knn, std::size_t m, int epochs) {
  const std::size_t n = knn.n;
  const std::vector<double> w = memberships(knn, m);
  // q's membership of p, or -1 when p is not among q's neighbours.
  auto weightOf = [&](std::size_t q, std::int32_t p) {
    for (std::size_t j = 0; j < n; ++j)
      if (knn.index[q * n + j] == p) return w[q * n + j];
    return -1.0;
  };
  struct Edge {
    std::int32_t head, tail;
    double weight;
  };
  std::vector<Edge> edges;
  edges.reserve(2 * m * n);
  double largest = 0;
  for (std::size_t p = 0; p < m; ++p) {
    for (std::size_t j = 0; j < n; ++j) {
      const std::int32_t q = knn.index[p * n + j];
      const double a = w[p * n + j], back = weightOf(static_cast<std::size_t>(q), static_cast<std::int32_t>(p));
      const double b = std::max(back, 0.0);
      const double u = a + b - a * b;
      largest = std::max(largest, u);
      edges.push_back({static_cast<std::int32_t>(p), q, u});
      if (back < 0) edges.push_back({q, static_cast<std::int32_t>(p), u});  // q's list lacks p
    }
  }
  const double cut = largest / epochs;
  Graph g;
  g.start.assign(m + 1, 0);
  for (const Edge& e : edges)
    if (e.weight >= cut && e.weight > 0) ++g.start[static_cast<std::size_t>(e.head) + 1];
  for (std::size_t p = 0; p < m; ++p) g.start[p + 1] += g.start[p];
  g.tail.resize(g.start[m]);
  g.weight.resize(g.start[m]);
  std::vector<std::size_t> fill(g.start.begin(), g.start.end() - 1);
  for (const Edge& e : edges) {
    if (!(e.weight >= cut && e.weight > 0)) continue;
    const std::size_t at = fill[static_cast<std::size_t>(e.head)]++;
    g.tail[at] = e.tail;
    g.weight[at] = e.weight;
  }
  for (std::size_t p = 0; p < m; ++p) {
    std::vector<std::pair<std::int32_t, double>> row;
    for (std::size_t i = g.start[p]; i < g.start[p + 1]; ++i) row.emplace_back(g.tail[i], g.weight[i]);
    std::sort(row.begin(), row.end());
    for (std::size_t i = 0; i < row.size(); ++i) {
      g.tail[g.start[p] + i] = row[i].first;
      g.weight[g.start[p] + i] = row[i].second;
    }
  }
  return g;
}

// A start near the graph's spectral layout: the two leading non-constant eigenvectors of the
// lazy random walk, by subspace iteration from random vectors, then scaled to [0, 10] as
// umap-learn scales its spectral start. Cheaper than an eigensolver, and the layout after it
// refines what the iteration leaves unconverged.
std::vector<float> startLayout(const Graph& g, std::size_t m, std::uint64_t seed, unsigned threads,
                               const std::atomic<bool>* cancel) {
  std::vector<double> deg(m, 0.0);
  for (std::size_t p = 0; p < m; ++p)
    for (std::size_t i = g.start[p]; i < g.start[p + 1]; ++i) deg[p] += g.weight[i];
  std::vector<double> y(2 * m), z(2 * m);
  for (std::size_t p = 0; p < m; ++p)
    for (std::size_t c = 0; c < 2; ++c) y[2 * p + c] = 2 * unit(draw(seed, kInit, p, c)) - 1;
  double degTotal = 0;
  for (double d : deg) degTotal += d;
  constexpr int kIterations = 100;
  for (int it = 0; it < kIterations && degTotal > 0 && !stopped(cancel); ++it) {
    quillmark::parallelFor(m, {threads, 1024, cancel}, [&](std::size_t first, std::size_t last) {
      for (std::size_t p = first; p < last; ++p) {
        double sx = 0, sy = 0;
        for (std::size_t i = g.start[p]; i < g.start[p + 1]; ++i) {
          const auto q = static_cast<std::size_t>(g.tail[i]);
          sx += g.weight[i] * y[2 * q];
          sy += g.weight[i] * y[2 * q + 1];
        }
        z[2 * p] = deg[p] > 0 ? 0.5 * (y[2 * p] + sx / deg[p]) : y[2 * p];
        z[2 * p + 1] = deg[p] > 0 ? 0.5 * (y[2 * p + 1] + sy / deg[p]) : y[2 * p + 1];
      }
    });
    // Orthonormal under the degree-weighted product, and orthogonal to the constant vector.
    for (std::size_t c = 0; c < 2; ++c) {
      double mean = 0;
      for (std::size_t p = 0; p < m; ++p) mean += deg[p] * z[2 * p + c];
      mean /= degTotal;
      for (std::size_t p = 0; p < m; ++p) z[2 * p + c] -= mean;
      if (c == 1) {
        double dot = 0;
        for (std::size_t p = 0; p < m; ++p) dot += deg[p] * z[2 * p] * z[2 * p + 1];
        for (std::size_t p = 0; p < m; ++p) z[2 * p + 1] -= dot * z[2 * p];
      }
      double norm = 0;
      for (std::size_t p = 0; p < m; ++p) norm += deg[p] * z[2 * p + c] * z[2 * p + c];
      norm = std::sqrt(norm);
      if (norm > 0)
        for (std::size_t p = 0; p < m; ++p) z[2 * p + c] /= norm;
    }
    y.swap(z);
  }
  std::vector<float> out(2 * m);
  for (std::size_t c = 0; c < 2; ++c) {
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (std::size_t p = 0; p < m; ++p) lo = std::min(lo, y[2 * p + c]), hi = std::max(hi, y[2 * p + c]);
    const double span = hi > lo ? hi - lo : 1.0;
    for (std::size_t p = 0; p < m; ++p) {
      // A little noise parts points the walk could not tell apart (duplicates, lone points).
      const double noise = 1e-4 * (2 * unit(draw(seed, kInit + 16, p, c)) - 1);
      out[2 * p + c] = static_cast<float>(10.0 * (y[2 * p + c] - lo) / span + noise);
    }
  }
  return out;
}

inline float clip(float v) { return std::clamp(v, -4.0f, 4.0f); }

// x^b by a table over the float's bits: 128 steps an octave from 2^-40 to 2^24, each entry the
// exact power, linear between (relative error under 1e-6, far below what the layout's steps
// can tell). powf was the largest part of the negative samples' time; outside the table, it
// still answers.
class PowerTable {
public:
  explicit PowerTable(float b) : b_(b), values_(kEntries + 1) {
    for (std::uint32_t k = 0; k <= kEntries; ++k)
      values_[k] = std::pow(std::bit_cast<float>((k + kFirst) << kShift), b);
  }
  float operator()(float x) const {
    const auto bits = std::bit_cast<std::uint32_t>(x);
    const std::uint32_t k = (bits >> kShift) - kFirst;  // wraps for x below the table
    if (!(x > 0) || k >= kEntries) return std::pow(x, b_);
    const float f = static_cast<float>(bits & ((1u << kShift) - 1)) * (1.0f / (1u << kShift));
    return values_[k] + f * (values_[k + 1] - values_[k]);
  }

private:
  static constexpr std::uint32_t kStepBits = 7, kShift = 23 - kStepBits;
  static constexpr std::uint32_t kFirst = (127u - 40u) << kStepBits;  // 2^-40
  static constexpr std::uint32_t kEntries = 64u << kStepBits;         // to 2^24
  float b_;
  std::vector<float> values_;
};


// umap-learn's optimize_layout_euclidean with one change for determinism: in each epoch a point
// moves against the positions all points had when the epoch began, and only itself, so the
// points are independent within an epoch. An edge pulls its head only; the edge back (the graph
// is symmetric) pulls the tail, so the pull is doubled to match umap-learn, which moves both ends
// along each of the two edges.
void optimise(const Graph& g, std::size_t m, std::vector<float>& pos, int epochs, const MapOptions& o,
              unsigned threads, Progress& progress) {
  constexpr int kNegativeRate = 5;
  constexpr float a = static_cast<float>(kMapCurveA), b = static_cast<float>(kMapCurveB);
  constexpr float gamma = 1.0f;
  const std::size_t edges = g.tail.size();
  double largest = 0;
  for (double w : g.weight) largest = std::max(largest, w);
  // Floats, not umap-learn's doubles: every epoch reads them all, and at 100,000 compounds that
  // traffic is a good part of the time; the epochs they count stay exact far beyond 500.
  std::vector<float> perSample(edges), nextSample(edges), nextNegative(edges);
  for (std::size_t i = 0; i < edges; ++i) {
    perSample[i] = static_cast<float>(largest / g.weight[i]);
    nextSample[i] = perSample[i];
    nextNegative[i] = perSample[i] / kNegativeRate;
  }
  std::vector<float> next(pos.size());
  const PowerTable power(b);
  for (int e = 0; e < epochs && !stopped(o.cancel); ++e) {
    const float alpha = static_cast<float>(1.0 - static_cast<double>(e) / epochs);
    const auto epoch = static_cast<float>(e);
    quillmark::parallelFor(m, {threads, 512, o.cancel}, [&](std::size_t first, std::size_t last) {
      for (std::size_t p = first; p < last; ++p) {
        float cx = pos[2 * p], cy = pos[2 * p + 1];
        for (std::size_t i = g.start[p]; i < g.start[p + 1]; ++i) {
          if (nextSample[i] > epoch) continue;
          const auto q = static_cast<std::size_t>(g.tail[i]);
          float dx = cx - pos[2 * q], dy = cy - pos[2 * q + 1];
          float d2 = dx * dx + dy * dy;
          if (d2 > 0) {
            const float pb = power(d2);
            const float coeff = -2.0f * a * b * (pb / d2) / (a * pb + 1.0f);
            cx += 2.0f * clip(coeff * dx) * alpha;
            cy += 2.0f * clip(coeff * dy) * alpha;
          }
          nextSample[i] += perSample[i];
          const float perNegative = perSample[i] / kNegativeRate;
          const int negatives = static_cast<int>((epoch - nextNegative[i]) / perNegative);
          // The negatives of one sample push from the same place and are added up after: they
          // do not wait on each other, which keeps the processor's pipelines full.
          const std::uint64_t stream = draw(o.seed, kNegative + 16 * static_cast<std::uint64_t>(e), i);
          float px = 0, py = 0;
          for (int s = 0; s < negatives; ++s) {
            const std::size_t r = below(mix(stream + static_cast<std::uint64_t>(s)), m);
            if (r == p) continue;
            dx = cx - pos[2 * r];
            dy = cy - pos[2 * r + 1];
            d2 = dx * dx + dy * dy;
            if (d2 > 0) {
              const float coeff = 2.0f * gamma * b / ((0.001f + d2) * (a * power(d2) + 1.0f));
              px += clip(coeff * dx);
              py += clip(coeff * dy);
            } else {
              px += 4.0f;
              py += 4.0f;
            }
          }
          cx += px * alpha;
          cy += py * alpha;
          nextNegative[i] += static_cast<float>(negatives) * perNegative;
        }
        next[2 * p] = cx;
        next[2 * p + 1] = cy;
      }
    });
    pos.swap(next);
    progress.at(kInitSteps + (static_cast<std::size_t>(e) + 1) * (kSteps - kInitSteps) / static_cast<std::size_t>(epochs));
  }
}

}  // namespace

std::vector<std::vector<Neighbour>> neighbourLists(const FingerprintSet& set, const MapOptions& options) {
  const Points pts = pointsOf(set);
  Progress progress(options);
  const Knn knn = nearest(set, pts, options, threadCount(options.threads), progress);
  std::vector<std::vector<Neighbour>> lists(set.size());
  for (std::size_t p = 0; p < pts.size(); ++p)
    for (std::size_t j = 0; j < knn.n; ++j) {
      const auto q = static_cast<std::size_t>(knn.index[p * knn.n + j]);
      lists[pts.compound[p]].push_back({pts.compound[q], 1.0 - knn.dist[p * knn.n + j]});
    }
  return lists;
}

SpaceMap layoutMap(const FingerprintSet& set, const MapOptions& o) {
  SpaceMap map;
  const float none = std::numeric_limits<float>::quiet_NaN();
  map.x.assign(set.size(), none);
  map.y.assign(set.size(), none);
  const Points pts = pointsOf(set);
  const std::size_t m = pts.size();
  const unsigned threads = threadCount(o.threads);
  const int epochs = o.epochs > 0 ? o.epochs : (m <= 10000 ? 500 : 200);
  Progress progress(o);
  std::vector<float> pos(2 * m, 0.0f);
  if (m > 1) {
    const Knn knn = nearest(set, pts, o, threads, progress);
    if (stopped(o.cancel)) {
      map.cancelled = true;
      return map;
    }
    const Graph g = fuzzyGraph(knn, m, epochs);
    progress.at(kGraphSteps);
    pos = startLayout(g, m, o.seed, threads, o.cancel);
    progress.at(kInitSteps);
    optimise(g, m, pos, epochs, o, threads, progress);
    if (stopped(o.cancel)) {
      map.cancelled = true;
      return map;
    }
  }
  for (std::size_t p = 0; p < m; ++p) {
    map.x[pts.compound[p]] = pos[2 * p];
    map.y[pts.compound[p]] = pos[2 * p + 1];
  }
  progress.at(kSteps);
  return map;
}

}  // namespace molview

/*
 * Draws bootstrap resamples as per-item multiplicities from a xoshiro256** generator seeded per
 * resample, runs a caller's measure on each across worker threads, and reduces one column of the
 * results to a 2.5 to 97.5 % percentile interval. runResamples calls drawResample for each
 * resample index, hands the counts to the measure and keeps the row it fills; percentileInterval
 * reads a column back through percentile.
 */
#include "bootstrap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "parallel_for.h"

namespace results {

namespace {

// Adds a fixed increment to state and returns a scrambled copy of it, so repeated calls on one
// state give a new word each time.
std::uint64_t splitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// xoshiro256**: small, fast and of good quality; seeded through SplitMix64 as its authors advise.
class Xoshiro256 {
public:
  explicit Xoshiro256(std::uint64_t seed) {
    // seed is a local copy, so the four words come from four successive steps of it.
    for (std::uint64_t& w : s_) w = splitMix64(seed);
  }
  std::uint64_t next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
  }

private:
  static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t s_[4];
};

}  // namespace

void drawResample(std::uint64_t seed, int index, std::size_t n, std::vector<std::int32_t>& counts,
                  const ItemGroups* groups) {
  // The counts are reset on every call, so one vector can serve many resamples; with groups only
  // group totals are kept.
  counts.assign(groups ? groups->count : n, 0);
  // The stream of a resample mixes the seed and its index, so resamples can run in any order.
  std::uint64_t mix = seed;
  const std::uint64_t a = splitMix64(mix);
  Xoshiro256 rng(a ^ (static_cast<std::uint64_t>(index) * 0xd1b54a32d192ed03ULL));
  // Lemire's multiply-shift with rejection maps 32 random bits onto 0..n-1 without bias; each
  // 64-bit output serves two draws.
  const auto range = static_cast<std::uint32_t>(n);
  // reject is 2^32 mod range, the count of low product halves that would favour some values; e.g.
  // range 3 gives reject 1. With n of 0 nothing is drawn, and reject 0 avoids a division by zero.
  const std::uint32_t reject = range == 0 ? 0 : static_cast<std::uint32_t>(-range) % range;
  auto below = [&](std::uint32_t x) -> std::int64_t {
    const std::uint64_t m = static_cast<std::uint64_t>(x) * range;
    if (static_cast<std::uint32_t>(m) < reject) return -1;
    return static_cast<std::int64_t>(m >> 32);
  };
  std::size_t drawn = 0;
  while (drawn < n) {
    const std::uint64_t bits = rng.next();
    for (const std::uint32_t x : {static_cast<std::uint32_t>(bits >> 32), static_cast<std::uint32_t>(bits)}) {
      const std::int64_t i = below(x);
      // Once n items are drawn, the second half of the last word is dropped, so the counts add up
      // to exactly n.
      if (i < 0 || drawn == n) continue;
      ++counts[static_cast<std::size_t>(groups ? groups->groupOf[static_cast<std::size_t>(i)] : i)];
      ++drawn;
    }
  }
}

std::vector<double> runResamples(const BootstrapSettings& settings, std::size_t n, std::size_t valueCount,
                                 const ResampleMeasure& measure, const ItemGroups* groups) {
  const int resamples = std::max(settings.resamples, 0);
  std::vector<double> values(static_cast<std::size_t>(resamples) * valueCount, 0.0);
  // Every resample writes only its own row, so the rows come out in resample order.
  quillmark::parallelFor(static_cast<std::size_t>(resamples),
                         {.threads = static_cast<unsigned>(std::max(settings.threads, 0)), .chunk = 4},
                         [&](std::size_t first, std::size_t last) {
                           std::vector<std::int32_t> counts;
                           for (std::size_t r = first; r < last; ++r) {
                             drawResample(settings.seed, static_cast<int>(r), n, counts, groups);
                             measure(counts, values.data() + r * valueCount);
                             if (settings.resamplesDone)
                               settings.resamplesDone->fetch_add(1, std::memory_order_relaxed);
                           }
                         });
  return values;
}

double percentile(std::vector<double> sample, double q) {
  if (sample.empty()) return 0;
  std::sort(sample.begin(), sample.end());
  // E.g. sorted values 1, 2, 3, 4 with q 0.5 give h 1.5, so 2 + 0.5 × (3 − 2) = 2.5.
  const double h = static_cast<double>(sample.size() - 1) * std::clamp(q, 0.0, 1.0);
  const auto lo = static_cast<std::size_t>(std::floor(h));
  // At q 1, or with a single value, lo is the last index and there is no next rank to interpolate
  // with.
  if (lo + 1 >= sample.size()) return sample.back();
  return sample[lo] + (h - static_cast<double>(lo)) * (sample[lo + 1] - sample[lo]);
}

Interval percentileInterval(const std::vector<double>& values, std::size_t valueCount, std::size_t column) {
  std::vector<double> sample;
  if (valueCount == 0) return {};
  sample.reserve(values.size() / valueCount);
  for (std::size_t i = column; i < values.size(); i += valueCount)
    if (!std::isnan(values[i])) sample.push_back(values[i]);
  // With no resamples at all, values is empty and both bounds come out 0.
  if (sample.empty() && !values.empty())
    return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
  return {percentile(sample, 0.025), percentile(sample, 0.975)};
}

}  // namespace results

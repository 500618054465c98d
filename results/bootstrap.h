// Percentile bootstrap machinery shared by the statistics table and the model comparison:
// resamples drawn as multiplicities, run on several threads with results that do not depend on
// how many, and the percentile of a sample.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace results {

// The seed used when the user gives none, so that one table always gives one result.
constexpr std::uint64_t kDefaultBootstrapSeed = 20240531;

struct BootstrapSettings {
  int resamples = 2000;
  std::uint64_t seed = kDefaultBootstrapSeed;
  // Worker threads; 0 = every CPU the process may use. The results are the same for any
  // number: each resample's random stream depends only on (seed, resample index).
  int threads = 0;
  // When set, raised by one for every resample done (by any run with these settings): a
  // progress display polls it.
  std::atomic<std::size_t>* resamplesDone = nullptr;
};

// Items that no measure tells apart (same cell, same score, ...) can share a group, and a
// resample is then counted per group: the same draws, far less to add up afterwards.
struct ItemGroups {
  std::vector<std::int32_t> groupOf;  // per item: 0..count-1
  std::size_t count = 0;
};

// Resample `index` of n items (n below 2^32) drawn with replacement, as multiplicities:
// counts[i] is how often item i was drawn (counts is resized to n; the counts add up to n).
// With groups, counts[g] is how often an item of group g was drawn (resized to groups->count).
void drawResample(std::uint64_t seed, int index, std::size_t n, std::vector<std::int32_t>& counts,
                  const ItemGroups* groups = nullptr);

// Runs measure(counts, values) once per resample, values pointing at valueCount doubles to
// fill. Returns the values resample by resample: row r at [r * valueCount, (r+1) * valueCount).
// A measure must be safe to call from several threads at once; what one throws arrives here.
using ResampleMeasure = std::function<void(const std::vector<std::int32_t>& counts, double* values)>;
std::vector<double> runResamples(const BootstrapSettings& settings, std::size_t n, std::size_t valueCount,
                                 const ResampleMeasure& measure, const ItemGroups* groups = nullptr);

// The q-quantile (0..1) of a sample by linear interpolation between the closest ranks, numpy's
// default: with the sample sorted x_0 <= ... <= x_(m-1) and h = (m - 1) q, the value
// x_floor(h) + (h - floor(h)) (x_floor(h)+1 - x_floor(h)). 0 for an empty sample.
double percentile(std::vector<double> sample, double q);

struct Interval {
  double low = 0;
  double high = 0;
};

// The 2.5 % and 97.5 % percentiles of column `column` of runResamples() output, NaN values (a
// measure undefined on that resample) left out; NaN bounds when every value is NaN.
Interval percentileInterval(const std::vector<double>& values, std::size_t valueCount, std::size_t column);

}  // namespace results

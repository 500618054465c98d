// A 2D map of the compounds' fingerprints in the manner of UMAP: the k nearest neighbours under
// Tanimoto (Jaccard) distance, the fuzzy neighbour graph (per-compound rho and sigma, fuzzy
// union), a spectral-like start and a stochastic layout with negative sampling. No Qt, no RDKit.
// The same seed gives the same map byte for byte, whatever the number of threads: every parallel
// step writes only its own compounds, from values fixed before the step, and every random draw
// comes from (seed, step, item).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "fingerprint_set.h"

namespace molview {

enum class NeighbourMethod {
  Automatic,  // exact up to kExactNeighbourLimit compounds, descent above
  Exact,      // every compound compared (the bounded scan of nearestNeighbours)
  Descent     // nearest-neighbour descent: neighbours of neighbours, from a random start
};

// Up to this many compounds with a fingerprint, the neighbours are exact.
inline constexpr std::size_t kExactNeighbourLimit = 12000;

struct MapOptions {
  int k = 15;  // neighbours, the compound itself counted, as umap-learn's n_neighbors
  std::uint64_t seed = 42;
  int threads = 0;  // 0: every CPU the process may use; the map does not depend on it
  int epochs = 0;   // 0: 500 up to 10,000 compounds, 200 above (umap-learn's defaults)
  NeighbourMethod neighbours = NeighbourMethod::Automatic;
  // Called now and then with the steps done and the steps in all, one call at a time.
  std::function<void(std::size_t, std::size_t)> progress;
  const std::atomic<bool>* cancel = nullptr;  // set: the layout stops; cancelled is then true
};

struct SpaceMap {
  // Per compound of the set; NaN for a compound without a fingerprint.
  std::vector<float> x, y;
  bool cancelled = false;
};

SpaceMap layoutMap(const FingerprintSet& set, const MapOptions& options = {});

// The neighbour lists the layout starts from: for each compound with a fingerprint (in compound
// order), its min(k, present) - 1 nearest others as (compound, Tanimoto), nearest first, ties in
// compound order. Empty lists for compounds without a fingerprint.
std::vector<std::vector<Neighbour>> neighbourLists(const FingerprintSet& set, const MapOptions& options = {});

// umap-learn's curve 1 / (1 + a d^(2b)) for min_dist 0.1 and spread 1.
inline constexpr double kMapCurveA = 1.5769434603113077;
inline constexpr double kMapCurveB = 0.8950608779109733;

}  // namespace molview

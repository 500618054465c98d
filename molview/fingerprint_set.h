// Fingerprints of a table's compounds as plain bits, and the searches on them: the nearest
// neighbours of one compound and the similar pairs of the whole set. No RDKit here: the bits
// come from the chemistry pass (chem_features.h); similarities are computed as RDKit computes
// Tanimoto, so they equal its values to the last bit.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace molview {

inline constexpr std::size_t kFingerprintBits = 2048;
inline constexpr std::size_t kFingerprintWords = kFingerprintBits / 64;
using FingerprintWords = std::array<std::uint64_t, kFingerprintWords>;

// RDKit's Tanimoto of two bit vectors from their common and own bit counts: 1 when both are
// empty.
inline double tanimotoOfCounts(int common, int a, int b) {
  const double x = common, y = a, z = b;
  return y + z - x == 0.0 ? 1.0 : x / (y + z - x);
}
double tanimoto(const FingerprintWords& a, const FingerprintWords& b);

// The fingerprints of compounds 0..size()-1; a compound whose structure could not be read has
// none. Held in order of bit count, so that a search reads the compounds its bound admits as
// one contiguous run.
class FingerprintSet {
public:
  FingerprintSet() = default;
  // present[k] false: compound k has no fingerprint (its words are ignored).
  FingerprintSet(const std::vector<FingerprintWords>& words, const std::vector<bool>& present);

  std::size_t size() const { return slotOf_.size(); }
  bool has(std::size_t k) const { return slotOf_[k] >= 0; }
  std::size_t presentCount() const { return compoundOf_.size(); }
  // Compound k's bits (has(k) must hold).
  const FingerprintWords& words(std::size_t k) const;
  int bitCount(std::size_t k) const;

  // The sorted layout the searches walk: slot s holds compound compoundOf(s), with bitCountAt(s)
  // bits; slots with b bits are firstSlot(b) .. firstSlot(b + 1) - 1.
  std::size_t compoundOf(std::size_t slot) const { return static_cast<std::size_t>(compoundOf_[slot]); }
  int bitCountAt(std::size_t slot) const { return bitCounts_[slot]; }
  const FingerprintWords& wordsAt(std::size_t slot) const { return words_[slot]; }
  std::size_t firstSlot(int bits) const { return firstSlot_[static_cast<std::size_t>(bits)]; }

private:
  std::vector<FingerprintWords> words_;   // per slot
  std::vector<std::int32_t> bitCounts_;   // per slot
  std::vector<std::int32_t> compoundOf_;  // per slot
  std::vector<std::int32_t> slotOf_;      // per compound; -1 without a fingerprint
  std::vector<std::size_t> firstSlot_ = std::vector<std::size_t>(kFingerprintBits + 2, 0);
};

struct Neighbour {
  std::size_t index = 0;  // compound
  double similarity = 0;
  bool operator==(const Neighbour&) const = default;
};

// The k compounds of set most similar to query, most similar first, ties in compound order;
// exclude (a compound index, or SIZE_MAX for none) is left out. Compounds whose bit count
// bounds the similarity below the k-th found so far (min(a,b)/max(a,b)) are never compared.
std::vector<Neighbour> nearestNeighbours(const FingerprintSet& set, const FingerprintWords& query,
                                         std::size_t k, std::size_t exclude = SIZE_MAX);

// The largest similarity of query to any compound of set; 0 for an empty set.
double largestSimilarity(const FingerprintSet& set, const FingerprintWords& query);

struct SimilarPair {
  std::int32_t a = 0, b = 0;  // compounds, a < b
  double similarity = 0;
  bool operator==(const SimilarPair&) const = default;
};

struct PairSearch {
  // Pairs whose classes are equal are left out when classes is given (one per compound).
  std::span<const std::int32_t> classes;
  int threads = 0;  // 0: every CPU the process may use
  // Called now and then with the slots done and the slots in all, one call at a time (each pass
  // over the set counts its slots anew). What it throws stops the search and arrives at the caller.
  std::function<void(std::size_t, std::size_t)> progress;
  const std::atomic<bool>* cancel = nullptr;  // set: the search stops and returns what it found
};

// Every pair with similarity >= threshold (and different classes when given), most similar
// first, then by a, then by b. Pairs whose bit counts bound the similarity below threshold are
// never compared.
std::vector<SimilarPair> similarPairs(const FingerprintSet& set, double threshold,
                                      const PairSearch& search = {});

// The same pairs in the same order, handed to take (on the calling thread) batchSize at a time,
// the last one possibly smaller, so that about two batches at most are held at once, however many pairs
// there are. Each batch after the first costs another pass over the set, restricted to the pairs
// after the last one handed out: larger batches take less time. Cancelled, the search hands out
// what the pass under way found, in order, and stops.
void similarPairBatches(const FingerprintSet& set, double threshold, std::size_t batchSize,
                        const std::function<void(std::span<const SimilarPair>)>& take,
                        const PairSearch& search = {});

}  // namespace molview

// A stable sort on 64-bit keys (by rank among few distinct keys, else LSD radix), for the orderings
// of a whole table (internal): a million compounds sort several times faster than with comparisons.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace results {

// What the caller needs after the sort rides along in index and tag, so that it need not go
// back to the unsorted rows.
struct KeyedIndex {
  std::uint64_t key = 0;
  std::int32_t index = 0;
  std::int32_t tag = 0;
};

// Ascending in the key's order as doubles compare; -0.0 and 0.0 are one key, as they are equal.
// Finite values only.
inline std::uint64_t ascendingKey(double v) {
  if (v == 0) v = 0;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return (bits & (std::uint64_t{1} << 63)) ? ~bits : bits | (std::uint64_t{1} << 63);
}

// The value of ascendingKey(v); 0.0 for -0.0.
inline double valueOfKey(std::uint64_t key) {
  const std::uint64_t bits = (key & (std::uint64_t{1} << 63)) ? key & ~(std::uint64_t{1} << 63) : ~key;
  double v = 0;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// By key ascending; equal keys keep their order.
void stableSortByKey(std::vector<KeyedIndex>& items);
// Keys alone, ascending: half the memory moved of items that carry an index.
void sortKeys(std::uint64_t* keys, std::size_t n);

}  // namespace results

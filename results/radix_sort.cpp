#include "radix_sort.h"

#include <array>

#include "large_pages.h"

namespace results {

void stableSortByKey(std::vector<KeyedIndex>& items) {
  const std::size_t n = items.size();
  if (n < 2) return;
  // Six passes of 11 bits: the counts of all passes stay in the level-2 cache.
  constexpr int kBits = 11;
  constexpr int kPasses = (64 + kBits - 1) / kBits;
  constexpr std::size_t kBuckets = std::size_t{1} << kBits;
  std::vector<std::array<std::uint32_t, kBuckets>> counts(kPasses);
  auto digit = [](std::uint64_t key, int pass) {
    return static_cast<std::size_t>((key >> (kBits * pass)) & (kBuckets - 1));
  };
  for (const KeyedIndex& item : items)
    for (int p = 0; p < kPasses; ++p) ++counts[static_cast<std::size_t>(p)][digit(item.key, p)];
  std::vector<KeyedIndex> buffer;
  std::vector<KeyedIndex>* from = &items;
  std::vector<KeyedIndex>* to = &buffer;
  for (int p = 0; p < kPasses; ++p) {
    std::array<std::uint32_t, kBuckets>& count = counts[static_cast<std::size_t>(p)];
    // A digit that all keys share leaves the order as it is.
    if (count[digit(items[0].key, p)] == n) continue;
    if (buffer.empty()) {
      reserveLarge(buffer, n);
      buffer.resize(n);
    }
    std::uint32_t sum = 0;
    for (std::uint32_t& c : count) {
      const std::uint32_t k = c;
      c = sum;
      sum += k;
    }
    KeyedIndex* const out = to->data();
    for (const KeyedIndex& item : *from) out[count[digit(item.key, p)]++] = item;
    std::swap(from, to);
  }
  if (from != &items) items.swap(buffer);
}

}  // namespace results

#include "radix_sort.h"

#include <array>

namespace results {

void stableSortByKey(std::vector<KeyedIndex>& items) {
  const std::size_t n = items.size();
  if (n < 2) return;
  constexpr int kPasses = 8;
  std::array<std::array<std::size_t, 256>, kPasses> counts{};
  for (const KeyedIndex& item : items)
    for (int p = 0; p < kPasses; ++p) ++counts[p][(item.key >> (8 * p)) & 0xFF];
  std::vector<KeyedIndex> buffer(n);
  std::vector<KeyedIndex>* from = &items;
  std::vector<KeyedIndex>* to = &buffer;
  for (int p = 0; p < kPasses; ++p) {
    std::array<std::size_t, 256>& count = counts[p];
    // A byte that all keys share leaves the order as it is.
    if (count[(items[0].key >> (8 * p)) & 0xFF] == n) continue;
    std::size_t sum = 0;
    for (std::size_t& c : count) {
      const std::size_t k = c;
      c = sum;
      sum += k;
    }
    for (const KeyedIndex& item : *from) (*to)[count[(item.key >> (8 * p)) & 0xFF]++] = item;
    std::swap(from, to);
  }
  if (from != &items) items.swap(buffer);
}

}  // namespace results

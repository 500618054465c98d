#include "radix_sort.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <new>

#include "large_pages.h"

namespace results {

namespace {

// A table's confidences are mostly few distinct values (three decimals give at most 2,001
// scores): then one counting pass by each key's rank among the distinct keys does the work of
// the radix passes. Beyond this many distinct keys the radix sort takes over.
constexpr int kSlotBits = 15;
constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
constexpr std::size_t kMaxDistinct = kSlots / 4;
// Below this many items the radix passes cost less than the table of distinct keys.
constexpr std::size_t kMinItemsByRank = kSlots;

std::uint64_t keyOf(const KeyedIndex& item) { return item.key; }
std::uint64_t keyOf(std::uint64_t key) { return key; }

class DistinctKeys {
public:
  DistinctKeys() : key_(kSlots), count_(kSlots, 0), place_(kSlots, 0) {}

  // Counts each key; false once there are more than kMaxDistinct.
  template <class Item>
  bool countAll(const Item* items, std::size_t n) {
    std::size_t distinct = 0;
    for (const Item* item = items; item != items + n; ++item) {
      const std::uint64_t key = keyOf(*item);
      const std::size_t s = slotOf(key);
      if (count_[s]++ == 0) {
        key_[s] = key;
        if (++distinct > kMaxDistinct) return false;
      }
    }
    return true;
  }

  // Each key's first place in the sorted order.
  void placeInKeyOrder() {
    std::vector<std::uint32_t> used;
    for (std::uint32_t s = 0; s < kSlots; ++s)
      if (count_[s] > 0) used.push_back(s);
    std::sort(used.begin(), used.end(), [&](std::uint32_t a, std::uint32_t b) { return key_[a] < key_[b]; });
    std::uint32_t sum = 0;
    for (std::uint32_t s : used) {
      place_[s] = sum;
      sum += count_[s];
    }
  }

  // The next place of a counted key.
  std::uint32_t take(std::uint64_t key) { return place_[slotOf(key)]++; }

private:
  // Open addressing: a slot is free while its count is 0. Every key is counted before places are
  // taken, so a lookup after counting always finds its key.
  std::size_t slotOf(std::uint64_t key) const {
    std::size_t s = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
    while (count_[s] != 0 && key_[s] != key) s = (s + 1) & (kSlots - 1);
    return s;
  }

  std::vector<std::uint64_t> key_;
  std::vector<std::uint32_t> count_;
  std::vector<std::uint32_t> place_;
};

// Room for n items that every pass writes in full before reading: left as the allocator gives it
// (a vector would write zeros over a million items first). The items are aggregates of integers,
// so the allocation holds their objects.
struct FreeDelete {
  void operator()(void* p) const { std::free(p); }
};
template <class Item>
std::unique_ptr<Item[], FreeDelete> uninitialisedItems(std::size_t n) {
  auto* p = static_cast<Item*>(std::malloc(n * sizeof(Item)));
  if (!p) throw std::bad_alloc();
  adviseLargePages(p, n * sizeof(Item));
  return std::unique_ptr<Item[], FreeDelete>(p);
}

template <class Item>
bool sortByRank(Item* items, std::size_t n) {
  DistinctKeys keys;
  if (!keys.countAll(items, n)) return false;
  keys.placeInKeyOrder();
  const auto sorted = uninitialisedItems<Item>(n);
  for (const Item* item = items; item != items + n; ++item) sorted[keys.take(keyOf(*item))] = *item;
  std::copy(sorted.get(), sorted.get() + n, items);
  return true;
}

template <class Item>
void sortItems(Item* items, std::size_t n) {
  if (n < 2) return;
  if (n >= kMinItemsByRank && sortByRank(items, n)) return;
  // Six passes of 11 bits: the counts of all passes stay in the level-2 cache.
  constexpr int kBits = 11;
  constexpr int kPasses = (64 + kBits - 1) / kBits;
  constexpr std::size_t kBuckets = std::size_t{1} << kBits;
  std::vector<std::array<std::uint32_t, kBuckets>> counts(kPasses);
  auto digit = [](std::uint64_t key, int pass) {
    return static_cast<std::size_t>((key >> (kBits * pass)) & (kBuckets - 1));
  };
  for (const Item* item = items; item != items + n; ++item)
    for (int p = 0; p < kPasses; ++p) ++counts[static_cast<std::size_t>(p)][digit(keyOf(*item), p)];
  std::unique_ptr<Item[], FreeDelete> buffer;
  Item* from = items;
  Item* to = nullptr;
  for (int p = 0; p < kPasses; ++p) {
    std::array<std::uint32_t, kBuckets>& count = counts[static_cast<std::size_t>(p)];
    // A digit that all keys share leaves the order as it is.
    if (count[digit(keyOf(items[0]), p)] == n) continue;
    if (!buffer) {
      buffer = uninitialisedItems<Item>(n);
      to = buffer.get();
    }
    std::uint32_t sum = 0;
    for (std::uint32_t& c : count) {
      const std::uint32_t k = c;
      c = sum;
      sum += k;
    }
    for (const Item* item = from; item != from + n; ++item) to[count[digit(keyOf(*item), p)]++] = *item;
    std::swap(from, to);
  }
  if (from != items) std::copy(from, from + n, items);
}

}  // namespace

void stableSortByKey(std::vector<KeyedIndex>& items) { sortItems(items.data(), items.size()); }

void sortKeys(std::uint64_t* keys, std::size_t n) { sortItems(keys, n); }

}  // namespace results

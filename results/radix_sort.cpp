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

class DistinctKeys {
public:
  DistinctKeys() : key_(kSlots), count_(kSlots, 0), place_(kSlots, 0) {}

  // Counts each key; false once there are more than kMaxDistinct.
  bool countAll(const std::vector<KeyedIndex>& items) {
    std::size_t distinct = 0;
    for (const KeyedIndex& item : items) {
      const std::size_t s = slotOf(item.key);
      if (count_[s]++ == 0) {
        key_[s] = item.key;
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
// (a vector would write zeros over a million items first). KeyedIndex is an aggregate of
// integers, so the allocation holds its objects.
struct FreeDelete {
  void operator()(KeyedIndex* p) const { std::free(p); }
};
std::unique_ptr<KeyedIndex[], FreeDelete> uninitialisedItems(std::size_t n) {
  auto* p = static_cast<KeyedIndex*>(std::malloc(n * sizeof(KeyedIndex)));
  if (!p) throw std::bad_alloc();
  adviseLargePages(p, n * sizeof(KeyedIndex));
  return std::unique_ptr<KeyedIndex[], FreeDelete>(p);
}

bool sortByRank(std::vector<KeyedIndex>& items) {
  DistinctKeys keys;
  if (!keys.countAll(items)) return false;
  keys.placeInKeyOrder();
  const auto sorted = uninitialisedItems(items.size());
  for (const KeyedIndex& item : items) sorted[keys.take(item.key)] = item;
  std::copy(sorted.get(), sorted.get() + items.size(), items.begin());
  return true;
}

}  // namespace

void stableSortByKey(std::vector<KeyedIndex>& items) {
  const std::size_t n = items.size();
  if (n < 2) return;
  if (n >= kMinItemsByRank && sortByRank(items)) return;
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
  std::unique_ptr<KeyedIndex[], FreeDelete> buffer;
  KeyedIndex* from = items.data();
  KeyedIndex* to = nullptr;
  for (int p = 0; p < kPasses; ++p) {
    std::array<std::uint32_t, kBuckets>& count = counts[static_cast<std::size_t>(p)];
    // A digit that all keys share leaves the order as it is.
    if (count[digit(items[0].key, p)] == n) continue;
    if (!buffer) {
      buffer = uninitialisedItems(n);
      to = buffer.get();
    }
    std::uint32_t sum = 0;
    for (std::uint32_t& c : count) {
      const std::uint32_t k = c;
      c = sum;
      sum += k;
    }
    for (const KeyedIndex* item = from; item != from + n; ++item) to[count[digit(item->key, p)]++] = *item;
    std::swap(from, to);
  }
  if (from != items.data()) std::copy(from, from + n, items.begin());
}

}  // namespace results

// The compounds' id texts sorted once, so that an exact id and the ids beginning with a prefix
// are found by binary search in a table of any size (the window's find box).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "prediction_table.h"

namespace results {

class IdIndex {
public:
  IdIndex() = default;
  // Every compound's id text: table.ids[k] when the table has id texts, else the number
  // Compound::id written in decimal.
  explicit IdIndex(const PredictionTable& table);

  std::size_t size() const { return entries_.size(); }
  // Indices into table.compounds of the compounds whose id text is exactly `text`, in file
  // order; empty when there is none.
  std::vector<std::int32_t> find(std::string_view text) const;
  // The distinct id texts that begin with `prefix`, in ascending byte order, at most `limit`.
  std::vector<std::string_view> withPrefix(std::string_view prefix, std::size_t limit) const;
  // How many compounds have an id text beginning with `prefix`.
  std::size_t countWithPrefix(std::string_view prefix) const;

private:
  struct Entry {
    std::uint32_t offset = 0;  // into pool_
    std::uint32_t length = 0;
    std::int32_t compound = 0;
  };
  std::string_view text(const Entry& e) const { return std::string_view(pool_).substr(e.offset, e.length); }
  // The entries whose text begins with prefix: [first, last).
  std::pair<std::size_t, std::size_t> prefixRange(std::string_view prefix) const;

  std::string pool_;            // every id text, one after another: no allocation per compound
  std::vector<Entry> entries_;  // by text, then by compound index
};

}  // namespace results

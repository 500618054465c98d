// Any subset of a table's compounds browsed one at a time, like the cursor browses a cell: for
// the window's current set (a matrix cell, an agreement cell of two models).
#pragma once

#include <cstdint>
#include <vector>

namespace results {

class CompoundSelection {
public:
  CompoundSelection() = default;
  // Indices into table.compounds, browsed in the order given; the position starts on the first.
  explicit CompoundSelection(std::vector<std::int32_t> compounds) : compounds_(std::move(compounds)) {}

  int size() const { return static_cast<int>(compounds_.size()); }
  bool empty() const { return compounds_.empty(); }
  int position() const { return position_; }  // 0-based
  // Index into table.compounds of the compound at the position; -1 when empty.
  std::int32_t current() const { return empty() ? -1 : compounds_[static_cast<std::size_t>(position_)]; }

  // False and no move when the move leaves the selection.
  bool first() { return moveTo(0); }
  bool last() { return moveTo(size() - 1); }
  bool previous() { return moveTo(position_ - 1); }
  bool next() { return moveTo(position_ + 1); }
  bool moveTo(int position) {
    if (position < 0 || position >= size() || position == position_) return false;
    position_ = position;
    return true;
  }

  const std::vector<std::int32_t>& compounds() const { return compounds_; }

private:
  std::vector<std::int32_t> compounds_;
  int position_ = 0;
};

}  // namespace results

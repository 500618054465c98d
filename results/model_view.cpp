/*
 * For one model, ModelView lays the compound indices out in order_, grouped by cell (experimental,
 * predicted) and ascending by confidence inside each cell. cells_ records each cell's count and
 * its first and last position. Cursor keeps only a cell and a position and is handed the view on
 * every call, so it belongs with the view it was reset on.
 */
#include "model_view.h"

#include "errors.h"
#include "large_pages.h"
#include "radix_sort.h"

namespace results {

ModelView::ModelView(const PredictionTable& table, int model) : model_(model), classCount_(table.classCount) {
  if (model < 0 || model >= table.modelCount) throw IndexError(model);
  if (table.compounds.empty()) throw IndexError(0);
  // One stable radix sort of the whole table by confidence, in file order, then a stable
  // bucketing by cell (experimental, prediction): within a cell the compounds are by confidence,
  // and equal confidences keep file order.
  const std::vector<Compound>& compounds = table.compounds;
  const std::size_t n = compounds.size();
  const std::size_t m = static_cast<std::size_t>(model);
  // Class values run to classCount inclusive. With classCount 2, side is 3, there are 9 cells, and
  // (1, 2) is cell 5.
  const std::size_t side = static_cast<std::size_t>(classCount_) + 1;
  std::vector<std::int32_t> start(side * side + 1, 0);
  std::vector<KeyedIndex> keys;
  reserveLarge(keys, n);
  keys.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Compound& c = compounds[i];
    const std::size_t cell =
        static_cast<std::size_t>(c.experimental) * side + static_cast<std::size_t>(c.predicted[m]);
    keys[i] = {ascendingKey(c.confidence[m]), static_cast<std::int32_t>(i), static_cast<std::int32_t>(cell)};
    // start[cell + 1] counts each cell, and the prefix sum below turns the counts into first
    // positions. For example, counts 2, 0, 3 give starts 0, 2, 2, 5.
    ++start[cell + 1];
  }
  for (std::size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
  stableSortByKey(keys);
  reserveLarge(order_, n);
  order_.resize(n);
  {
    // Scattering the confidence-sorted keys to each cell's next free slot keeps confidence order
    // inside every cell.
    std::vector<std::int32_t> next(start.begin(), start.end() - 1);
    for (const KeyedIndex& k : keys)
      order_[static_cast<std::size_t>(next[static_cast<std::size_t>(k.tag)]++)] = k.index;
  }
  cells_.assign(side * side, CellRun{});
  for (std::size_t c = 0; c + 1 < start.size(); ++c) {
    const std::int32_t first = start[c], end = start[c + 1];
    // Empty cells keep CellRun{}; the cursor treats a negative first as a cell it cannot enter.
    if (end > first) cells_[c] = {end - first, first, end - 1};
  }
}

CellRun ModelView::cell(int experimental, int predicted) const {
  // A default-constructed view has no cells and answers every cell as empty.
  if (experimental < 0 || predicted < 0 || experimental > classCount_ || predicted > classCount_ ||
      cells_.empty())
    return {};
  return cells_[static_cast<std::size_t>(experimental) * (static_cast<std::size_t>(classCount_) + 1) +
                static_cast<std::size_t>(predicted)];
}

std::vector<std::vector<std::int32_t>> ModelView::confusionCounts() const {
  const std::size_t n = static_cast<std::size_t>(classCount_);
  std::vector<std::vector<std::int32_t>> counts(n, std::vector<std::int32_t>(n, 0));
  for (std::size_t e = 0; e < n; ++e)
    for (std::size_t p = 0; p < n; ++p) counts[e][p] = cells_[e * (n + 1) + p].count;
  return counts;
}

void Cursor::reset(const ModelView& view) {
  *this = Cursor{};
  for (int e = 0; e <= view.classCount(); ++e)
    for (int p = 0; p <= view.classCount(); ++p)
      if (selectCell(view, e, p)) return;
}

bool Cursor::selectCell(const ModelView& view, int experimental, int predicted) {
  const CellRun run = view.cell(experimental, predicted);
  if (run.first < 0) return false;
  moveTo(run.first, experimental, predicted);
  return true;
}

void Cursor::moveTo(int position, int experimental, int predicted) {
  position_ = position;
  experimental_ = experimental;
  predicted_ = predicted;
}

bool Cursor::first(const ModelView& view) {
  const CellRun run = view.cell(experimental_, predicted_);
  if (run.first < 0) return false;
  position_ = run.first;
  return true;
}

bool Cursor::last(const ModelView& view) {
  const CellRun run = view.cell(experimental_, predicted_);
  if (run.first < 0) return false;
  position_ = run.last;
  return true;
}

bool Cursor::previous(const ModelView& view) {
  const CellRun run = view.cell(experimental_, predicted_);
  if (run.first < 0 || position_ - 1 < run.first) return false;
  --position_;
  return true;
}

bool Cursor::next(const ModelView& view) {
  const CellRun run = view.cell(experimental_, predicted_);
  // Moves stay inside the current cell; at either end they return false and leave the position
  // unchanged.
  if (run.first < 0 || position_ + 1 > run.last) return false;
  ++position_;
  return true;
}

}  // namespace results

// One model's view of a table: the compounds ordered so that every cell of its confusion
// matrix is a contiguous run, the index of those runs, and a cursor that browses within them.
#pragma once

#include <cstdint>
#include <vector>

#include "prediction_table.h"

namespace results {

// The run of one cell in browsing order; first and last are positions, -1 when the cell is empty.
struct CellRun {
  std::int32_t count = 0;
  std::int32_t first = -1;
  std::int32_t last = -1;
};

class ModelView {
public:
  ModelView() = default;
  // Orders the compounds by experimental class, then the model's prediction (no prediction
  // last), then its confidence ascending; compounds equal in all three keep their file order,
  // so the order depends only on the table and the model. IndexError when model is not one of
  // the table's, or the table has no compounds.
  ModelView(const PredictionTable& table, int model);

  int model() const { return model_; }
  int classCount() const { return classCount_; }
  int size() const { return static_cast<int>(order_.size()); }
  // Index into table.compounds of the compound at a browsing position (0..size()-1).
  std::int32_t compoundAt(int position) const { return order_[static_cast<std::size_t>(position)]; }
  // Cell (experimental, predicted); predicted may be classCount() ("no prediction"). An empty
  // run for a cell outside the matrix.
  CellRun cell(int experimental, int predicted) const;
  // Compounds per cell, [experimental][predicted], classCount() square: those without
  // prediction are in no entry.
  std::vector<std::vector<std::int32_t>> confusionCounts() const;

private:
  int model_ = 0;
  int classCount_ = 0;
  std::vector<std::int32_t> order_;
  std::vector<CellRun> cells_;  // (classCount_ + 1) squared, row by experimental class
};

// A browsing position and the cell it browses; moves stay within that cell.
class Cursor {
public:
  int position() const { return position_; }
  int experimental() const { return experimental_; }
  int predicted() const { return predicted_; }

  // On the first compound of the first non-empty cell.
  void reset(const ModelView& view);
  // Onto the first compound of a cell; false (no move) when it is empty or does not exist.
  bool selectCell(const ModelView& view, int experimental, int predicted);
  // Onto a position; its cell becomes the cursor's cell.
  void moveTo(int position, int experimental, int predicted);
  // False and no move when the move leaves the cell.
  bool first(const ModelView& view);
  bool last(const ModelView& view);
  bool previous(const ModelView& view);
  bool next(const ModelView& view);

private:
  int position_ = 0;
  int experimental_ = -1;
  int predicted_ = -1;
};

}  // namespace results

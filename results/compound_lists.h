// Lists of compounds to hand on (exports): a cell's compounds and the wrong predictions of a
// model, each as indices into table.compounds in the model's browsing order.
#pragma once

#include <cstdint>
#include <vector>

#include "model_view.h"

namespace results {

// The compounds of cell (experimental, predicted) in browsing order; predicted may be
// view.classCount() ("no prediction"). Empty for an empty cell or one outside the matrix.
std::vector<std::int32_t> cellCompounds(const ModelView& view, int experimental, int predicted);

// Every compound predicted as a class other than its experimental class, in browsing order
// (the cells row by row). Compounds without a prediction are missing predictions, not wrong
// ones, and are left out.
std::vector<std::int32_t> wrongPredictions(const ModelView& view);

}  // namespace results

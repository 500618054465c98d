// The compound lists of an export on the example table, worked out by hand from examples/demo.txt
// (columns: id, experimental, the three models' predictions, their confidences).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "compound_lists.h"
#include "table_readers.h"

namespace results {
namespace {

// Ids (= rows here) of a list of compound indices.
std::vector<std::int32_t> idsOf(const PredictionTable& table, const std::vector<std::int32_t>& list) {
  std::vector<std::int32_t> ids;
  for (const std::int32_t k : list) ids.push_back(table.compounds.at(static_cast<std::size_t>(k)).id);
  return ids;
}

TEST(CompoundLists, CellsInBrowsingOrderAndWrongPredictionsRowByRow) {
  const PredictionTable table = readTaggedTable(QM_EXAMPLES_DIR "/demo.txt");
  struct Case {
    int model, experimental, predicted;  // predicted -1: the wrong predictions
    std::vector<std::int32_t> ids;
  };
  const Case cases[] = {
      // Model 1, cell (0,0): by confidence ascending 0.88, 0.92, 0.94, 0.95, 0.97, 0.99.
      {0, 0, 0, {4, 1, 10, 5, 9, 14}},
      {0, 2, 1, {7}},
      {0, 1, 0, {}},
      // Model 1 gets 12 (0 as 1), 8 (1 as 2), 17 (2 as 0) and 7 (2 as 1) wrong.
      {0, -1, -1, {12, 8, 17, 7}},
      // Model 3 predicts nothing for 2, 9 and 13: no wrong predictions, a cell of their own
      // (confidence 0 each, so file order).
      {2, -1, -1, {18, 6, 17}},
      {2, 1, 3, {2, 13}},
      {2, 0, 3, {9}},
      // Outside the matrix.
      {0, 3, 0, {}},
      {0, 0, 4, {}},
      {0, -1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("model " + std::to_string(c.model + 1) + " cell " + std::to_string(c.experimental) + "," +
                 std::to_string(c.predicted));
    const ModelView view(table, c.model);
    const auto list = c.predicted < 0 && c.experimental < 0
                          ? wrongPredictions(view)
                          : cellCompounds(view, c.experimental, c.predicted);
    EXPECT_EQ(idsOf(table, list), c.ids);
  }
}

}  // namespace
}  // namespace results

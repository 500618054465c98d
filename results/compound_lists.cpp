/*
 * Gathers compound indices from a model view's cells in browsing order, either for one cell or for
 * every off-diagonal cell row by row.
 */
#include "compound_lists.h"

namespace results {

namespace {

void appendCell(std::vector<std::int32_t>& out, const ModelView& view, int experimental, int predicted) {
  const CellRun run = view.cell(experimental, predicted);
  // With the count check, an empty cell adds nothing, whatever its first and last positions hold.
  for (std::int32_t p = run.first; run.count > 0 && p <= run.last; ++p) out.push_back(view.compoundAt(p));
}

}  // namespace

std::vector<std::int32_t> cellCompounds(const ModelView& view, int experimental, int predicted) {
  std::vector<std::int32_t> out;
  appendCell(out, view, experimental, predicted);
  return out;
}

std::vector<std::int32_t> wrongPredictions(const ModelView& view) {
  std::vector<std::int32_t> out;
  const int n = view.classCount();
  for (int e = 0; e < n; ++e)
    for (int p = 0; p < n; ++p)
      if (p != e) appendCell(out, view, e, p);
  return out;
}

}  // namespace results

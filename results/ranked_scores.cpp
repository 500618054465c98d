#include "ranked_scores.h"

#include <algorithm>

#include "errors.h"

namespace results {

std::vector<RankedScore> rankedScores(const PredictionTable& table, int model, int cls) {
  if (cls < 0 || cls >= table.classCount) throw IndexError(cls);
  if (table.compounds.empty()) throw IndexError(0);
  if (model < 0 || model >= table.modelCount) throw IndexError(model);
  const std::size_t m = static_cast<std::size_t>(model);
  std::vector<RankedScore> ranked;
  ranked.reserve(table.compounds.size());
  for (const Compound& c : table.compounds) {
    const std::int32_t p = c.predicted[m];
    // Counted in the ranking but not in the class size, a compound without a prediction would
    // push the sensitivity above 1.
    if (p >= table.classCount) continue;
    ranked.push_back({p == cls ? c.confidence[m] : -c.confidence[m], c.experimental == cls});
  }
  std::sort(ranked.begin(), ranked.end(),
            [](const RankedScore& a, const RankedScore& b) { return a.score > b.score; });
  return ranked;
}

}  // namespace results

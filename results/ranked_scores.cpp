#include "ranked_scores.h"

#include "errors.h"
#include "radix_sort.h"

namespace results {

std::vector<RankedScore> rankedScores(const PredictionTable& table, int model, int cls) {
  if (cls < 0 || cls >= table.classCount) throw IndexError(cls);
  if (table.compounds.empty()) throw IndexError(0);
  if (model < 0 || model >= table.modelCount) throw IndexError(model);
  const std::size_t m = static_cast<std::size_t>(model);
  std::vector<RankedScore> scores;
  std::vector<KeyedIndex> keys;
  scores.reserve(table.compounds.size());
  keys.reserve(table.compounds.size());
  for (const Compound& c : table.compounds) {
    const std::int32_t p = c.predicted[m];
    // Counted in the ranking but not in the class size, a compound without a prediction would
    // push the sensitivity above 1.
    if (p >= table.classCount) continue;
    const double score = p == cls ? c.confidence[m] : -c.confidence[m];
    // Highest first: the complement of the ascending key. Equal scores keep file order.
    keys.push_back({~ascendingKey(score), static_cast<std::int32_t>(scores.size())});
    scores.push_back({score, c.experimental == cls});
  }
  stableSortByKey(keys);
  std::vector<RankedScore> ranked;
  ranked.reserve(scores.size());
  for (const KeyedIndex& k : keys) ranked.push_back(scores[static_cast<std::size_t>(k.index)]);
  return ranked;
}

}  // namespace results

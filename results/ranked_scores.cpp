#include "ranked_scores.h"

#include "large_pages.h"

#include <cmath>

#include "errors.h"
#include "radix_sort.h"

namespace results {

std::vector<RankedScore> rankedScores(const PredictionTable& table, int model, int cls) {
  if (cls < 0 || cls >= table.classCount) throw IndexError(cls);
  if (table.compounds.empty()) throw IndexError(0);
  if (model < 0 || model >= table.modelCount) throw IndexError(model);
  const std::size_t m = static_cast<std::size_t>(model);
  // The sort carries the score in its key and the rest in its tag: bit 0 for a compound of the
  // class, bit 1 for a score of -0.0, which the key does not tell from 0.0.
  std::vector<KeyedIndex> keys;
  reserveLarge(keys, table.compounds.size());
  for (std::size_t i = 0; i < table.compounds.size(); ++i) {
    const Compound& c = table.compounds[i];
    // Counted in the ranking but not in the class size, a compound without a prediction would
    // push the sensitivity above 1.
    if (c.predicted[m] >= table.classCount) continue;
    const double score = table.classScore(i, model, cls);
    const bool negativeZero = score == 0 && std::signbit(score);
    // Highest first: the complement of the ascending key. Equal scores keep file order.
    keys.push_back({~ascendingKey(score), 0, (c.experimental == cls ? 1 : 0) | (negativeZero ? 2 : 0)});
  }
  stableSortByKey(keys);
  std::vector<RankedScore> ranked;
  reserveLarge(ranked, keys.size());
  for (const KeyedIndex& k : keys) ranked.push_back({(k.tag & 2) ? -0.0 : valueOfKey(~k.key), (k.tag & 1) != 0});
  return ranked;
}

}  // namespace results

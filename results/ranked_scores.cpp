#include "ranked_scores.h"

#include "large_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "errors.h"
#include "radix_sort.h"

namespace results {

namespace {

void checkRanking(const PredictionTable& table, int model, int cls) {
  if (cls < 0 || cls >= table.classCount) throw IndexError(cls);
  if (table.compounds.empty()) throw IndexError(0);
  if (model < 0 || model >= table.modelCount) throw IndexError(model);
}

}  // namespace

std::vector<RankedScore> rankedScores(const PredictionTable& table, int model, int cls) {
  checkRanking(table, model, cls);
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

std::vector<ScoreStep> scoreSteps(const PredictionTable& table, int model, int cls) {
  checkRanking(table, model, cls);
  const std::size_t m = static_cast<std::size_t>(model);
  const std::size_t n = table.compounds.size();
  // The class's keys from the front, the rest's from the back: one block, sorted as two.
  const auto keys = std::make_unique_for_overwrite<std::uint64_t[]>(n);
  adviseLargePages(keys.get(), n * sizeof(std::uint64_t));
  std::size_t front = 0, back = n;
  // The key does not tell -0.0 from 0.0: the run of zeros shows the first one's sign.
  bool zeroSeen = false, negativeZero = false;
  for (std::size_t i = 0; i < n; ++i) {
    const Compound& c = table.compounds[i];
    if (c.predicted[m] >= table.classCount) continue;
    const double score = table.classScore(i, model, cls);
    if (score == 0 && !zeroSeen) {
      zeroSeen = true;
      negativeZero = std::signbit(score);
    }
    // Highest first: the complement of the ascending key.
    if (c.experimental == cls)
      keys[front++] = ~ascendingKey(score);
    else
      keys[--back] = ~ascendingKey(score);
  }
  const std::uint64_t* ofClass = keys.get();
  const std::uint64_t* ofRest = keys.get() + back;
  const std::size_t classCount = front, restCount = n - back;
  sortKeys(keys.get(), classCount);
  sortKeys(keys.get() + back, restCount);

  std::vector<ScoreStep> steps;
  // At most a step per compound; grown by doubling, a million would be copied and faulted twice.
  reserveLarge(steps, classCount + restCount);
  std::size_t i = 0, j = 0;
  while (i < classCount || j < restCount) {
    const std::uint64_t key = i == classCount  ? ofRest[j]
                              : j == restCount ? ofClass[i]
                                               : std::min(ofClass[i], ofRest[j]);
    ScoreStep step;
    for (; i < classCount && ofClass[i] == key; ++i) ++step.positives;
    for (; j < restCount && ofRest[j] == key; ++j) ++step.negatives;
    step.score = valueOfKey(~key);
    if (step.score == 0 && negativeZero) step.score = -0.0;
    steps.push_back(step);
  }
  // Few distinct scores leave most of the room unused.
  if (steps.size() < steps.capacity() / 2) steps.shrink_to_fit();
  return steps;
}

}  // namespace results

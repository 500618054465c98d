/*
 * Counts, per slice key, the compounds a model predicts and those it predicts right, overall and
 * per experimental class, and turns each count into a SliceRow with accuracy, Wilson interval and
 * balanced accuracy. sliceRows gives each distinct key a slot in order of first appearance and
 * folds slices below minSize into one pooled row. It sorts the rest worst first and appends the
 * pooled row. sliceLine formats one row for the tab-separated file that sliceHeader heads.
 */
#include "slices.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "csv_table_reader.h"
#include "errors.h"
#include "number_text.h"
#include "statistics.h"

namespace results {

namespace {

struct Counts {
  std::int64_t n = 0, correct = 0;
  std::vector<std::int64_t> perClass, correctPerClass;  // by experimental class
};

// Both per-class vectors of into must be at least as long as from's; every Counts here is built
// with one entry per table class.
void add(Counts& into, const Counts& from) {
  into.n += from.n;
  into.correct += from.correct;
  for (std::size_t c = 0; c < from.perClass.size(); ++c) {
    into.perClass[c] += from.perClass[c];
    into.correctPerClass[c] += from.correctPerClass[c];
  }
}

SliceRow rowOf(std::string name, const Counts& c) {
  SliceRow r;
  r.name = std::move(name);
  r.n = c.n;
  r.correct = c.correct;
  r.accuracy = c.n ? static_cast<double>(c.correct) / static_cast<double>(c.n) : 0.0;
  const Interval w = wilsonInterval(static_cast<double>(c.correct), static_cast<double>(c.n));
  r.low = w.low;
  r.high = w.high;
  // Classes absent from the slice are skipped: a slice holding only class 1, with 3 of its 4
  // compounds right, has balanced accuracy 0.75 whatever the other classes are.
  double recalls = 0;
  int present = 0;
  for (std::size_t k = 0; k < c.perClass.size(); ++k) {
    if (!c.perClass[k]) continue;
    recalls += static_cast<double>(c.correctPerClass[k]) / static_cast<double>(c.perClass[k]);
    ++present;
  }
  r.balancedAccuracy = present ? recalls / present : 0.0;
  return r;
}

}  // namespace

std::vector<SliceRow> sliceRows(const PredictionTable& table, int model, const std::vector<std::string>& keys,
                                std::int64_t minSize) {
  if (model < 0 || model >= table.modelCount) throw IndexError(model);
  if (keys.size() != table.compounds.size())
    throw std::invalid_argument("one slice key per compound is needed");
  const std::size_t m = static_cast<std::size_t>(model), classes = static_cast<std::size_t>(table.classCount);
  // The map and names hold views into keys, which outlives the call as its argument; a slot number
  // indexes counts, names and members alike.
  std::unordered_map<std::string_view, std::size_t> slotOf;
  std::vector<std::string_view> names;
  std::vector<Counts> counts;
  std::vector<std::vector<std::int32_t>> members;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const Compound& c = table.compounds[k];
    // A compound with no key, or with no prediction from the model (a predicted value of
    // classCount or more), is in no slice and is not pooled either.
    if (keys[k].empty() || c.predicted[m] >= table.classCount) continue;
    auto [it, added] = slotOf.try_emplace(keys[k], counts.size());
    if (added) {
      names.push_back(keys[k]);
      counts.push_back({0, 0, std::vector<std::int64_t>(classes), std::vector<std::int64_t>(classes)});
    }
    if (added) members.emplace_back();
    members[it->second].push_back(static_cast<std::int32_t>(k));
    Counts& s = counts[it->second];
    const bool right = c.predicted[m] == c.experimental;
    const std::size_t e = static_cast<std::size_t>(c.experimental);
    ++s.n;
    ++s.perClass[e];
    s.correct += right;
    s.correctPerClass[e] += right;
  }
  std::vector<SliceRow> rows;
  Counts other{0, 0, std::vector<std::int64_t>(classes), std::vector<std::int64_t>(classes)};
  std::vector<std::int32_t> pooled;
  for (std::size_t s = 0; s < counts.size(); ++s) {
    // A slice below minSize is pooled; with minSize 1 or less none is, since every slot holds at
    // least one compound.
    if (counts[s].n < minSize) {
      add(other, counts[s]);
      pooled.insert(pooled.end(), members[s].begin(), members[s].end());
    } else {
      rows.push_back(rowOf(std::string(names[s]), counts[s]));
      rows.back().compounds = std::move(members[s]);
    }
  }
  std::sort(rows.begin(), rows.end(), [](const SliceRow& a, const SliceRow& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.n != b.n) return a.n > b.n;
    return a.name < b.name;
  });
  if (other.n) {
    rows.push_back(rowOf(kOtherSlice, other));
    // Each slice's members are already in table order, but pooling interleaves several slices, so
    // the pooled list is sorted again.
    std::sort(pooled.begin(), pooled.end());
    rows.back().compounds = std::move(pooled);
  }
  return rows;
}

std::string sliceHeader() { return "model\tslice\tn\tcorrect\taccuracy\tlow\thigh\tbalanced_accuracy"; }

std::string sliceLine(int model, const SliceRow& row) {
  return std::to_string(model + 1) + "\t" + tsvTextField(row.name) + "\t" + std::to_string(row.n) + "\t" +
         std::to_string(row.correct) + "\t" + formatGeneral(row.accuracy) + "\t" + formatGeneral(row.low) +
         "\t" + formatGeneral(row.high) + "\t" + formatGeneral(row.balancedAccuracy);
}

std::string binName(double value, double width) {
  // floor keeps negative values in the right bin: -50 with width 100 gives lo -100 and "[-100,0)".
  const double lo = std::floor(value / width) * width;
  return "[" + formatGeneral(lo) + "," + formatGeneral(lo + width) + ")";
}

}  // namespace results

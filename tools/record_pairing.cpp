/*
 * Pairs each compound of a prediction table with an SD record number in one of three ways, chosen
 * by the table's shape: the record numbers the table names, row position, or ids looked up by
 * record title or by the data item named like the id column. pairRecords chooses the way and fills
 * a RecordPairing. byRecordNumber and byPosition take each compound's id as its record number. The
 * id path builds two KeyIndex lookups and uses the one that finds more ids. Each path leaves
 * records with exactly one entry per compound and appends warnings in the order its checks run.
 */
#include "record_pairing.h"

#include <string_view>
#include <unordered_map>

#include "class_labels.h"
#include "field_parse.h"
#include "record_ids.h"
#include "text_file.h"

namespace tools {

namespace {

// At most this many ids are written out in a warning; firstFew gives the rest only as a count.
constexpr std::size_t kNamedInWarning = 5;

// A count with its noun, e.g. plural(1, "row", "rows") gives "1 row" and plural(3, ...) gives "3
// rows".
std::string plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

// "a, b, c" for the first few, then "and N more".
std::string firstFew(const std::vector<std::string>& ids) {
  std::string text;
  // For seven ids a to g this gives "a, b, c, d, e and 2 more"; for five or fewer it lists them
  // all with no tail.
  for (std::size_t i = 0; i < ids.size() && i < kNamedInWarning; ++i) text += (i ? ", " : "") + ids[i];
  if (ids.size() > kNamedInWarning) text += " and " + std::to_string(ids.size() - kNamedInWarning) + " more";
  return text;
}

// The records' keys (titles, or one data item's values) looked up exactly and ignoring case; the
// first record of a key counts.
class KeyIndex {
public:
  // Stores r + 1 so that record numbers are 1-based and 0 can mean "not found". Empty keys are
  // skipped, so a record with no title or item is never matched. try_emplace keeps the first
  // record when a key repeats. exact_ holds views of the callers' text, so that text must outlive
  // the index.
  explicit KeyIndex(const std::vector<std::string_view>& keys) {
    exact_.reserve(keys.size());
    for (std::size_t r = 0; r < keys.size(); ++r) {
      if (keys[r].empty()) continue;
      exact_.try_emplace(keys[r], static_cast<std::int32_t>(r + 1));
      // The case-folded map owns its lowercased copies, because they are new strings and not views
      // of the file.
      folded_.try_emplace(results::lowerText(keys[r]), static_cast<std::int32_t>(r + 1));
    }
  }
  // The 1-based record whose key equals id, or 0 when there is none.
  std::int32_t exact(std::string_view id) const {
    const auto it = exact_.find(id);
    return it == exact_.end() ? 0 : it->second;
  }
  std::int32_t ignoringCase(std::string_view id) const {
    const auto it = folded_.find(results::lowerText(id));
    return it == folded_.end() ? 0 : it->second;
  }
  // How many of the ids it finds, exactly or ignoring case.
  std::size_t found(const std::vector<std::string>& ids) const {
    // Trims each id, as the pairing loop does, so the count matches what the pairing will actually
    // find.
    std::size_t n = 0;
    for (const std::string& id : ids)
      if (exact(molview::trim(id)) || ignoringCase(molview::trim(id))) ++n;
    return n;
  }

private:
  std::unordered_map<std::string_view, std::int32_t> exact_;
  std::unordered_map<std::string, std::int32_t> folded_;
};

// A single repeated compound number cancels all pairing: every entry becomes 0 and one warning
// names the number and how often it appears. Otherwise each compound's id is taken as its record
// number unchecked; RecordPairing::record later treats numbers past the file's end as 0.
void byRecordNumber(const results::PredictionTable& table, RecordPairing& p) {
  if (const results::RepeatedId repeated = results::firstRepeatedId(table); repeated.count > 1) {
      p.records.assign(table.compounds.size(), 0);
    p.warnings.push_back("The compound number " + repeated.id + " appears " + std::to_string(repeated.count) +
                         " times in the table (as in a cross-validation listing): no compound is paired "
                         "with a record of the SD file");
    return;
  }
  p.records.reserve(table.compounds.size());
  for (const results::Compound& c : table.compounds) p.records.push_back(c.id);
}

// Each row's compound id is its record number, with no check for repeats or range.
void byPosition(const results::PredictionTable& table, RecordPairing& p) {
  p.records.reserve(table.compounds.size());
  for (const results::Compound& c : table.compounds) p.records.push_back(c.id);
}

// E.g. countsText(12, 11) gives "12 rows, 11 records".
std::string countsText(long long rows, std::int32_t records) {
  return plural(static_cast<std::size_t>(rows), "row", "rows") + ", " +
         plural(static_cast<std::size_t>(records), "record", "records");
}

}  // namespace

// Counts through record(k), not records[k], so numbers below 1 or past recordCount are not counted
// as paired.
std::size_t RecordPairing::pairedCount() const {
  std::size_t n = 0;
  for (std::size_t k = 0; k < records.size(); ++k) n += record(k) > 0;
  return n;
}

RecordPairing pairRecords(const results::PredictionTable& table, const molview::StructureFile& file) {
  RecordPairing p;
  p.recordCount = file.recordCount();
  // Tagged tables and Weka listings name record numbers; only a CSV/TSV table has rows.
  if (table.modelNames.empty()) {
    byRecordNumber(table, p);
    return p;
  }
  // Adds the rows the reader left out, so the count compared with the file is the table's full row
  // count: 98 compounds plus 2 left-out rows against 100 records pairs by position without a
  // warning.
  const long long rows = static_cast<long long>(table.compounds.size()) + table.rowsLeftOut;
  if (table.ids.empty()) {
    byPosition(table, p);
    if (rows != file.recordCount()) p.warnings.push_back(countsText(rows, file.recordCount()) + ": rows matched by position");
    return p;
  }
  const std::vector<std::string_view> titles = molview::recordTitles(file);
  const std::vector<std::string_view> items = molview::recordItems(file, table.idColumn);
  const KeyIndex byTitle(titles), byItem(items);
  // Counts how many ids each kind of key would find, to choose between titles and the data item.
  const std::size_t foundByTitle = byTitle.found(table.ids), foundByItem = byItem.found(table.ids);
  // When neither kind finds any id, equal counts fall back to position; otherwise every compound
  // is left without a structure.
  if (foundByTitle == 0 && foundByItem == 0) {
    if (rows == file.recordCount()) {
      byPosition(table, p);
      p.warnings.push_back("No id of the table names a record of the SD file (by its title or a data item " +
                           table.idColumn + "): rows matched by position");
    } else {
      p.records.assign(table.compounds.size(), 0);
      p.warnings.push_back("No id of the table names a record of the SD file (by its title or a data item " +
                           table.idColumn + ") and the counts differ (" + countsText(rows, file.recordCount()) +
                           "): the compounds have no structures");
    }
    return p;
  }
  // A tie goes to titles: 5 ids found by title and 5 by item uses titles.
  const bool titlesName = foundByTitle >= foundByItem;
  const KeyIndex& index = titlesName ? byTitle : byItem;
  const std::vector<std::string_view>& keys = titlesName ? titles : items;
  // Starts at all zeros, so a compound beyond the end of the id list stays unpaired.
  p.records.assign(table.compounds.size(), 0);
  std::vector<std::string> unmatched, caseOnly;
  for (std::size_t k = 0; k < table.compounds.size() && k < table.ids.size(); ++k) {
    const std::string_view id = molview::trim(table.ids[k]);
    if (const std::int32_t r = index.exact(id)) {
      p.records[k] = r;
    } else if (const std::int32_t folded = index.ignoringCase(id)) {
      p.records[k] = folded;
      // folded - 1 turns the 1-based record back into an index into keys, so the notice shows both
      // spellings, e.g. "abc1 (ABC1)".
      caseOnly.push_back(std::string(id) + " (" + std::string(keys[static_cast<std::size_t>(folded - 1)]) + ")");
    } else {
      unmatched.push_back(table.ids[k]);
    }
  }
  // The case notice comes before the unmatched warning whenever both arise.
  if (!caseOnly.empty())
    p.warnings.push_back(plural(caseOnly.size(), "id matches", "ids match") +
                         " a record only when case is ignored: " + firstFew(caseOnly));
  if (!unmatched.empty())
    p.warnings.push_back(std::to_string(unmatched.size()) + " of " +
                         plural(table.compounds.size(), "row", "rows") +
                         (unmatched.size() == 1 ? " has" : " have") +
                         " no record in the SD file by its id, so no structure: " + firstFew(unmatched));
  return p;
}

}  // namespace tools

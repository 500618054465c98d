#include "record_pairing.h"

#include "record_ids.h"

namespace tools {

std::int32_t RecordPairing::record(std::int32_t compoundId) const {
  if (!byId) return compoundId;
  const auto it = recordOfCompound.find(compoundId);
  return it == recordOfCompound.end() ? 0 : it->second;
}

RecordPairing pairRecords(const results::PredictionTable& table, const molview::StructureFile& file) {
  RecordPairing pairing;
  // Tagged tables and Weka listings name record numbers; only a CSV/TSV table has rows.
  if (table.modelNames.empty()) return pairing;
  if (!table.ids.empty()) {
    if (const auto records = molview::recordsByIds(file, table.ids, table.idColumn)) {
      pairing.byId = true;
      pairing.recordOfCompound.reserve(records->size());
      for (std::size_t k = 0; k < records->size() && k < table.compounds.size(); ++k)
        pairing.recordOfCompound.emplace(table.compounds[k].id, (*records)[k]);
      return pairing;
    }
  }
  const long long rows = static_cast<long long>(table.compounds.size()) + table.rowsLeftOut;
  if (rows != file.recordCount())
    pairing.warning = std::to_string(rows) + (rows == 1 ? " row, " : " rows, ") +
                      std::to_string(file.recordCount()) +
                      (file.recordCount() == 1 ? " record" : " records") + ": rows matched by position";
  return pairing;
}

}  // namespace tools

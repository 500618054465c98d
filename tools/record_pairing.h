// Which SD record shows which row of a table: the window, its exports and quillmark-report all
// pair them here. A CSV/TSV table with an id column pairs by id when the SD file names every id
// (in its records' title lines or in a data item named like the id column); any other table
// pairs by position (row N, or the tagged table's record number N, is record N).
//
// Typical use:
//   const RecordPairing pairing = pairRecords(session.table(), structureFile);
//   if (!pairing.warning.empty()) tell(pairing.warning);
//   view.showRecord(pairing.record(compound.id));
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "prediction_table.h"
#include "structure_file.h"

namespace tools {

struct RecordPairing {
  bool byId = false;
  // When rows pair by position although the counts differ: "49 rows, 163 records: rows
  // matched by position". Empty otherwise.
  std::string warning;
  // By id: compound id (Compound::id) to record number.
  std::unordered_map<std::int32_t, std::int32_t> recordOfCompound;

  // The record of the compound with this id; 0 when it has none (paired by id).
  std::int32_t record(std::int32_t compoundId) const;
};

RecordPairing pairRecords(const results::PredictionTable& table, const molview::StructureFile& file);

}  // namespace tools

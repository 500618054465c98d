// Which SD record shows which compound of a table. Every consumer of structures (the tool's
// actions, the exports, --draw, the window and its panes) pairs them here, through
// TableStructures, so they can never disagree.
//
// The rules:
// - A tagged table or a Weka listing names each compound's record number; when a number repeats
//   (a cross-validation listing counts from 1 in every fold), nothing is paired and a warning says
//   which number repeats.
// - A CSV/TSV table without an id column pairs data row N with record N, with a warning when the
//   counts differ.
// - A CSV/TSV table with an id column pairs each id with the record whose title line, or whose data
//   item named like the id column, is that id: exactly, else ignoring case (with a notice). Rows
//   whose id names no record have no structure, and a warning names the first few. Only when no
//   id names any record and the counts are equal do rows pair by position, with a warning.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "prediction_table.h"
#include "structure_file.h"

namespace tools {

struct RecordPairing {
  // Per compound (an index into the table's compounds), the record number the table gives it (by
  // number or position, possibly past the file's end), or the one its id names; 0 for none.
  std::vector<std::int32_t> records;
  std::int32_t recordCount = 0;  // the file's
  // Lines for the user, each a complete sentence, in the order they arose; the first says how the
  // rows were paired when that was not by id or record number.
  std::vector<std::string> warnings;

  // The record of compound k; 0 when it has none in the file.
  std::int32_t record(std::size_t k) const {
    const std::int32_t r = named(k);
    return r >= 1 && r <= recordCount ? r : 0;
  }
  // The record number compound k is given, in the file or not; 0 for none.
  std::int32_t named(std::size_t k) const { return k < records.size() ? records[k] : 0; }
  // Compounds with a record.
  std::size_t pairedCount() const;
};

RecordPairing pairRecords(const results::PredictionTable& table, const molview::StructureFile& file);

}  // namespace tools

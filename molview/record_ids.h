// The ids an SD file gives its records, for pairing a table's rows with them: each record's
// title line, or the value of a data item of a given name (">  <ID>"), as text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "structure_file.h"

namespace molview {

// The record (1-based) of each id in `ids`, found by the records' title lines when every id is
// one, else by the data item whose name equals `itemName` (any case) when every id is found
// there; nullopt otherwise. Ids and titles compare with their surrounding blanks trimmed; when
// several records share an id, the first counts.
std::optional<std::vector<std::int32_t>> recordsByIds(const StructureFile& file,
                                                      const std::vector<std::string>& ids,
                                                      std::string_view itemName);

}  // namespace molview

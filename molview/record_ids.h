// The ids an SD file gives its records, for pairing a table's rows with them: each record's
// title line, or the value of a data item of a given name (">  <ID>"), as text.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "structure_file.h"

namespace molview {

// Per record (index 0 is record 1), its title line with the surrounding blanks trimmed.
std::vector<std::string_view> recordTitles(const StructureFile& file);

// Per record, the first value line of its data item named `itemName` (any case), trimmed; empty
// for a record without that item. The views point into the file's lines.
std::vector<std::string_view> recordItems(const StructureFile& file, std::string_view itemName);

// The names of the data items of one record (1-based), in the record's order.
std::vector<std::string_view> recordItemNames(const StructureFile& file, std::int32_t record);

}  // namespace molview

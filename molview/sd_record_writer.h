// SD records as text: a record's lines copied unchanged, then data items in the standard form
// (">  <NAME>" line, value line, blank line) and the "$$$$" line, so that other programs read the
// items as the molecule's properties. All output lines end with LF.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "text_lines.h"

namespace molview {

struct DataItem {
  std::string_view name;
  std::string_view value;
};

// Appends lines first..end-1 of `lines`, each followed by LF (a CR or CR LF ending becomes LF).
void appendRecordLines(std::string& out, const TextLines& lines, std::int32_t first, std::int32_t end);

// Appends the data items and then "$$$$". A line break inside a value becomes a blank, so that
// the value stays one line; an empty value is written as the item's blank line alone.
void appendDataItemsAndEnd(std::string& out, std::span<const DataItem> items);

}  // namespace molview

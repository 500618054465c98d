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

// Appends text as one line of an SD file, without its LF: a line break becomes a blank, and a
// blank breaks every run of four dollar signs ("$$$ $"), which a reader would take for the end
// of the record.
void appendOneLine(std::string& out, std::string_view text);

// Appends the data items and then "$$$$". Each value is one line (appendOneLine); an empty
// value is written as the item's blank line alone.
void appendDataItemsAndEnd(std::string& out, std::span<const DataItem> items);

}  // namespace molview

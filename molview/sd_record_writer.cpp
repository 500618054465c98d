/*
 * Writes SD record text into a caller's string: appendRecordLines copies a record's lines, then
 * appendDataItemsAndEnd adds each item, passing values through appendOneLine, and closes the
 * record.
 */
#include "sd_record_writer.h"

#include <cstring>

namespace molview {

void appendRecordLines(std::string& out, const TextLines& lines, std::int32_t first, std::int32_t end) {
  if (first >= end) return;
  const std::string_view head = lines[first];
  const std::string_view tail = lines[end - 1];
  const char* begin = head.data();
  // Spans from the first line's start to the last line's end, so the lines must lie in order in
  // one buffer, with their original line ends between them.
  const std::size_t size = static_cast<std::size_t>(tail.data() + tail.size() - begin);
  // The usual LF file: the record's bytes are already the lines joined by LF, copied at once.
  if (std::memchr(begin, '\r', size) == nullptr) {
    out.append(begin, size);
    out += '\n';
    return;
  }
  for (std::int32_t i = first; i < end; ++i) {
    out += lines[i];
    out += '\n';
  }
}

void appendOneLine(std::string& out, std::string_view text) {
  int dollars = 0;  // in a row, just written
  for (const char c : text) {
    // A fourth dollar in a row gets a blank first and restarts the count: "$$$$$" becomes "$$$
    // $$".
    if (c == '$' && dollars == 3) {
      out += ' ';
      dollars = 0;
    }
    dollars = c == '$' ? dollars + 1 : 0;
    out += c == '\n' || c == '\r' ? ' ' : c;
  }
}

void appendDataItemsAndEnd(std::string& out, std::span<const DataItem> items) {
  for (const DataItem& item : items) {
    out += ">  <";
    out += item.name;
    out += ">\n";
    if (!item.value.empty()) {
      appendOneLine(out, item.value);
      out += '\n';
    }
    out += '\n';
  }
  out += "$$$$\n";
}

}  // namespace molview

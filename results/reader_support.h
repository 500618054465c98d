// Limits and helpers the two table readers share (internal).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace results {

// Beyond these the cell index and the weight table would take more memory than any real
// table needs; such counts are refused as format errors.
constexpr int kMaxClasses = 1000;
constexpr int kMaxModels = 1000000;

// path with its extension replaced by ".sdf" (appended when it has none) if that file exists,
// else empty.
std::string defaultStructureFile(const std::string& path);

// The structure file a table names (tablePath's "#SDF" or "Relation:" entry). A relative name
// that does not exist relative to the working folder is tried in the table's folder, first as
// written, then by its last part alone (a table started from a desktop launcher runs in the
// home folder); named as written when none of them exists.
std::string namedStructureFile(const std::string& tablePath, const std::string& named);

// "\"text\"".
std::string quoted(std::string_view text);

// text as an integer in low..high: ConvertError when it is no integer, TableFormatError
// "<what> \"text\" is not in low..high" naming lineNumber when it is out of range.
std::int32_t intInRange(std::string_view text, int low, int high, const char* what, long long lineNumber);

}  // namespace results

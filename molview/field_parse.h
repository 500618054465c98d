// Reading of fixed-column fields of connection-table lines, independent of the C locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace molview {

// Columns from..to (1-based, inclusive) of the line; shorter or empty when the line ends before `to`.
std::string_view field(std::string_view line, int from, int to);
// Field with blanks and control characters removed at both ends.
std::string_view trimField(std::string_view line, int from, int to);
std::string_view trim(std::string_view s);

// Whole numbers of 32 bits. Signed: optional "+" or "-"; unsigned: optional "+", no "-".
// nullopt when the text is not such a number or does not fit. The text is expected trimmed.
std::optional<std::int32_t> parseInt32(std::string_view s);
std::optional<std::uint32_t> parseUInt32(std::string_view s);
// Optional sign, digits with "." as the decimal point, optional exponent (E or e, optional sign,
// digits). nullopt for anything else, including a comma, "inf" and "nan".
std::optional<double> parseDecimal(std::string_view s);

// Trimmed field readers of the record reader: an empty field reads as 0; nullopt means unreadable.
// Narrow targets keep the low byte (unsigned modulo 256, signed as a two's-complement byte).
std::optional<std::int32_t> readI32Field(std::string_view line, int from, int to);
std::optional<std::uint8_t> readU8Field(std::string_view line, int from, int to);
std::optional<std::int8_t> readI8Field(std::string_view line, int from, int to);
std::optional<double> readDecimalField(std::string_view line, int from, int to);

}  // namespace molview

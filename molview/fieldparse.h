// Reading of fixed-column fields of connection-table lines, independent of the C locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace molview {

// Columns From..To (1-based, inclusive) of Line; shorter or empty when the line ends before To.
std::string_view Field(std::string_view Line, int From, int To);
// Field with blanks and control characters removed at both ends.
std::string_view TrimField(std::string_view Line, int From, int To);
std::string_view Trim(std::string_view S);

// Whole numbers of 32 bits. Signed: optional "+" or "-"; unsigned: optional "+", no "-".
// nullopt when the text is not such a number or does not fit. The text is expected trimmed.
std::optional<std::int32_t> ParseInt32(std::string_view S);
std::optional<std::uint32_t> ParseUInt32(std::string_view S);
// Optional sign, digits with "." as the decimal point, optional exponent (E or e, optional sign,
// digits). nullopt for anything else, including a comma, "inf" and "nan".
std::optional<double> ParseDecimal(std::string_view S);

// Trimmed field readers of the record reader: an empty field reads as 0; nullopt means unreadable.
// Narrow targets keep the low byte (unsigned modulo 256, signed as a two's-complement byte).
std::optional<std::int32_t> ReadI32Field(std::string_view Line, int From, int To);
std::optional<std::uint8_t> ReadU8Field(std::string_view Line, int From, int To);
std::optional<std::int8_t> ReadI8Field(std::string_view Line, int From, int To);
std::optional<double> ReadDecimalField(std::string_view Line, int From, int To);

} // namespace molview

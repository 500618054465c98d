// Number text: every format the reports and written files use, and the parsing of the
// numbers the readers accept. Independent of the C/C++ locale: "." is always the decimal point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace results {

// General real format with at most `digits` significant digits (1..17): no trailing zeros, no
// trailing point, "." always; fixed notation for 0 and for 0.00001 <= |x| < 10^digits (after
// rounding), exponent notation otherwise with at least two exponent digits ("1e-06",
// "1.5e+15"). 15 digits: reports and the ROC file; 5: the vote file; 4: the record label.
// -0 prints as "0"; infinities and NaN print as "inf", "-inf", "nan".
std::string formatGeneral(double x, int digits = 15);

// Right-aligned in a field of 7 characters, like "%7d"; wider numbers are not cut.
std::string formatInt7(std::int64_t n);

// Exactly three decimals, rounded to the nearest thousandth ("78.113", "0.000").
std::string formatFixed3(double x);
// Exactly decimals decimals (0..17), correctly rounded ("0.7143" for 5/7 with 4).
std::string formatFixed(double x, int decimals);

// Integer: optional "+" or "-", then decimal digits only, within 32-bit signed range.
bool tryParseInt(std::string_view text, std::int32_t& out) noexcept;
// As tryParseInt; throws ConvertError "\"text\" is an invalid integer".
std::int32_t parseInt(std::string_view text);

// Real: optional sign, digits with "." as decimal point, optional exponent ("e"/"E", optional
// sign, digits). Infinities, NaN, hexadecimal and out-of-range values are refused.
bool tryParseFloat(std::string_view text, double& out) noexcept;
// As tryParseFloat; throws ConvertError "\"text\" is an invalid float".
double parseFloat(std::string_view text);

}  // namespace results

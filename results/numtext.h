// Number text: every format the reports and written files use, and the parsing of the
// numbers the readers accept. Independent of the C/C++ locale: "." is always the decimal point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// General real format with at most Digits significant digits (1..17): no trailing zeros, no
// trailing point, "." always; fixed notation for 0 and for 0.00001 <= |x| < 10^Digits (after
// rounding), exponent notation otherwise with at least two exponent digits ("1e-06",
// "1.5e+15"). Digits 15: reports and the ROC file; 5: the vote file; 4: the record label.
// -0 prints as "0"; infinities and NaN print as "inf", "-inf", "nan".
std::string FormatGeneral(double X, int Digits = 15);

// Right-aligned in a field of 7 characters, like "%7d"; wider numbers are not cut.
std::string FormatInt7(std::int64_t N);

// Exactly three decimals, rounded to the nearest thousandth ("78.113", "0.000").
std::string FormatFixed3(double X);

// Integer: optional "+" or "-", then decimal digits only, within 32-bit signed range.
bool TryStrToInt(std::string_view S, std::int32_t& Out) noexcept;
// As TryStrToInt; throws EConvertError "\"S\" is an invalid integer".
std::int32_t StrToInt(std::string_view S);

// Real: optional sign, digits with "." as decimal point, optional exponent ("e"/"E", optional
// sign, digits). Infinities, NaN, hexadecimal and out-of-range values are refused.
bool TryStrToFloat(std::string_view S, double& Out) noexcept;
// As TryStrToFloat; throws EConvertError "\"S\" is an invalid float".
double StrToFloat(std::string_view S);

/*
 * Turns numbers into the text formats the reports use and parses integer and real text back, with
 * "." as the decimal point whatever the locale. formatGeneral rounds once through to_chars in
 * scientific form, then rebuilds fixed or exponent notation from the digit string and the
 * exponent. formatFixed3 and formatFixed fall back to it when to_chars reports an error. The real
 * parser first tries an exact path for short decimals, then a grammar check and from_chars. The
 * throwing forms wrap the try forms and raise ConvertError.
 */
#include "number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "errors.h"

namespace results {

std::string formatGeneral(double x, int digits) {
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
  if (x == 0) return "0";  // also -0: a negated zero confidence is still zero
  // Clamping keeps the to_chars precision, digits - 1, from going negative; 17 significant digits
  // already tell any two doubles apart.
  if (digits < 1) digits = 1;
  if (digits > 17) digits = 17;

  // Round once, in scientific form, and decide the notation on the rounded exponent so that
  // 9.99999e-6 rounded to 5 digits prints as 0.00001, not as 1e-05.
  char buf[64];
  // 64 bytes hold the longest scientific text: sign, 17 digits, point, "e", exponent sign and
  // three exponent digits.
  auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, digits - 1);
  std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  const bool negative = sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  const std::size_t ePos = sci.find('e');
  std::string mantissa;
  for (char c : sci.substr(0, ePos))
    if (c != '.') mantissa += c;
  // Example: 1234.5 at 15 digits gives "1.23450000000000e+03", so the mantissa is
  // "123450000000000" and the exponent 3; the loop below trims the mantissa to "12345".
  int exponent = std::atoi(std::string(sci.substr(ePos + 1)).c_str());
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();

  std::string out = negative ? "-" : "";
  // Continuing the example, exponent 3 is below 15, so intLength is 4 and the text is "1234" + "."
  // + "5".
  if (exponent >= -5 && exponent < digits) {
    if (exponent >= 0) {
      const std::size_t intLength = static_cast<std::size_t>(exponent) + 1;
      // Whole numbers pad with zeros: 1.5e+02 has mantissa "15" and intLength 3, giving "150".
      if (mantissa.size() <= intLength) {
        out += mantissa;
        out.append(intLength - mantissa.size(), '0');
      } else {
        out += mantissa.substr(0, intLength);
        out += '.';
        out += mantissa.substr(intLength);
      }
    } else {
      // Exponent -3 with mantissa "25" gives "0." + "00" + "25", that is 0.0025.
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += mantissa;
    }
    return out;
  }
  // Exponent notation, for example 1.5e15 at 15 digits: exponent 15 is not below 15, so the text
  // is "1.5e+15"; 1e-6 becomes "1e-06" through the padding zero.
  out += mantissa[0];
  if (mantissa.size() > 1) {
    out += '.';
    out += mantissa.substr(1);
  }
  out += 'e';
  out += exponent < 0 ? '-' : '+';
  const int absExponent = exponent < 0 ? -exponent : exponent;
  if (absExponent < 10) out += '0';
  out += std::to_string(absExponent);
  return out;
}

std::string formatInt7(std::int64_t n) {
  std::string s = std::to_string(n);
  // Only pads: to_string keeps the sign, so -5 becomes five spaces and "-5", and an eight-digit
  // number passes through whole.
  if (s.size() < 7) s.insert(0, 7 - s.size(), ' ');
  return s;
}

std::string formatFixed3(double x) {
  // 400 bytes cover the largest double in fixed form (309 integer digits) with sign, point and the
  // decimals; any to_chars error falls back to the 15-digit general format.
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 3);
  if (res.ec != std::errc()) return formatGeneral(x);
  return std::string(buf, res.ptr);
}

std::string formatFixed(double x, int decimals) {
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
  if (res.ec != std::errc()) return formatGeneral(x);
  return std::string(buf, res.ptr);
}

bool tryParseInt(std::string_view text, std::int32_t& out) noexcept {
  // from_chars takes a leading "-" but not "+", so one "+" is stripped here and "+-5" is refused
  // rather than read as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return false;
  }
  if (text.empty()) return false;
  std::int32_t v = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), v, 10);
  // Refuses partial reads such as "12x" and values outside 32-bit range; out is left untouched on
  // every failure.
  if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return false;
  out = v;
  return true;
}

std::int32_t parseInt(std::string_view text) {
  std::int32_t v = 0;
  if (!tryParseInt(text, v)) throw ConvertError::invalidInteger(text);
  return v;
}

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Plain decimal only: from_chars alone would also take "inf", "nan" and "infinity".
bool isPlainDecimal(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  }
  // At least one digit before the exponent, so "." and "-" alone are refused while ".5" and "5."
  // pass.
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == s.size();
}

// Digits with at most one point and up to 15 digits in all: the digits as an integer and the
// power of ten are both exact doubles, so one division is the correctly rounded value, the
// same as from_chars gives. False (and nothing parsed) for anything else.
bool tryParseShortDecimal(std::string_view s, double& out) noexcept {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::size_t i = 0;
  const bool negative = !s.empty() && s[0] == '-';
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) ++i;
  std::uint64_t mantissa = 0;
  std::size_t digits = 0, fraction = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (isDigit(c)) {
      // More than 15 digits may wrap the unsigned mantissa, but the count check below refuses such
      // text before the value is used.
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
      ++digits;
      fraction += point;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (digits == 0 || digits > 15) return false;
  // Example: "-12.50" gives mantissa 1250 and fraction 2, so 1250 / 100 = 12.5, then negated;
  // fraction never exceeds digits, which keeps the index within kPowers.
  const double v = static_cast<double>(mantissa) / kPowers[fraction];
  out = negative ? -v : v;
  return true;
}
}  // namespace

bool tryParseFloat(std::string_view text, double& out) noexcept {
  // Text with an exponent, more than 15 digits or anything else the shortcut refuses goes on to
  // the grammar check and from_chars.
  if (tryParseShortDecimal(text, out)) return true;
  if (!isPlainDecimal(text)) return false;
  // from_chars refuses a leading "+", so it is stripped only after the grammar check has accepted
  // it.
  if (text.front() == '+') text.remove_prefix(1);
  double v = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  // Text like "1e400" makes from_chars report out of range, and the finiteness check refuses any
  // infinite result.
  if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

double parseFloat(std::string_view text) {
  double v = 0;
  if (!tryParseFloat(text, v)) throw ConvertError::invalidFloat(text);
  return v;
}

}  // namespace results

/*
 * Cuts 1-based column ranges out of fixed-format lines, trims the padding and parses the pieces as
 * 32-bit integers, bytes or decimals without using the C locale. Each read*Field function chains
 * field, trim and a parser: an empty field reads as zero, bad text as nullopt, and the byte
 * readers wrap the parsed 32-bit value.
 */
#include "field_parse.h"

#include <charconv>
#include <limits>

namespace molview {

std::string_view field(std::string_view line, int from, int to) {
  const auto begin = static_cast<std::size_t>(from - 1);
  // A from below 1 wraps begin to a huge size_t, which also gives empty. substr clamps the length,
  // so field("ABC", 2, 6) is "BC".
  if (begin >= line.size() || to < from) return {};
  return line.substr(begin, static_cast<std::size_t>(to - from + 1));
}

std::string_view trim(std::string_view s) {
  // Blanks and every control character count as padding.
  auto pad = [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7f'; };
  while (!s.empty() && pad(s.front())) s.remove_prefix(1);
  while (!s.empty() && pad(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view trimField(std::string_view line, int from, int to) { return trim(field(line, from, to)); }

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Parses optional sign and digits into a 64-bit magnitude; nullopt on anything else or when the
// magnitude exceeds `limit`.
std::optional<std::int64_t> parseWhole(std::string_view s, bool allowMinus, std::uint64_t limit) {
  bool neg = false;
  if (!s.empty() && (s.front() == '+' || (allowMinus && s.front() == '-'))) {
    neg = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : s) {
    if (!isDigit(c)) return std::nullopt;
    v = v * 10 + static_cast<unsigned>(c - '0');
    // limit is at most 2^32 - 1, so v is at most 2^32 before each step and v * 10 + 9 cannot
    // overflow 64 bits.
    if (v > limit + 1) return std::nullopt;  // keeps v small; the exact bound is checked below
  }
  // A minus allows one more. "-2147483648" gives v = limit + 1 and passes, while "2147483648"
  // fails.
  if (v > limit + (neg ? 1 : 0)) return std::nullopt;
  return neg ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
}

}  // namespace

std::optional<std::int32_t> parseInt32(std::string_view s) {
  auto v = parseWhole(s, true, static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()));
  if (!v) return std::nullopt;
  return static_cast<std::int32_t>(*v);
}

std::optional<std::uint32_t> parseUInt32(std::string_view s) {
  auto v = parseWhole(s, false, std::numeric_limits<std::uint32_t>::max());
  if (!v) return std::nullopt;
  return static_cast<std::uint32_t>(*v);
}

std::optional<double> parseDecimal(std::string_view s) {
  // The syntax is checked here so that from_chars never sees what the field format does not
  // allow (inf, nan, hex floats); a leading "+" is dropped since from_chars rejects it.
  std::size_t p = 0;
  // Take "-1.5e+3": the sign is skipped, mant = 1, there are two mantissa digits and the exponent
  // is "+3". from_chars reads "1.5e+3" as 1500, and the sign makes it -1500.
  if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
  const std::size_t mant = p;
  std::size_t digits = 0;
  while (p < s.size() && isDigit(s[p])) ++p, ++digits;
  if (p < s.size() && s[p] == '.') {
    ++p;
    while (p < s.size() && isDigit(s[p])) ++p, ++digits;
  }
  // ".5" and "5." pass, while "." alone and "e5" fail here.
  if (digits == 0) return std::nullopt;
  if (p < s.size() && (s[p] == 'E' || s[p] == 'e')) {
    ++p;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
    std::size_t expDigits = 0;
    while (p < s.size() && isDigit(s[p])) ++p, ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  if (p != s.size()) return std::nullopt;
  const bool neg = mant > 0 && s[0] == '-';
  const std::string_view body = s.substr(mant);
  double v = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
  // A value beyond double's range, such as "1e999", makes from_chars report an error, and the
  // result is nullopt.
  if (ec != std::errc() || end != body.data() + body.size()) return std::nullopt;
  return neg ? -v : v;
}

std::optional<std::int32_t> readI32Field(std::string_view line, int from, int to) {
  const auto s = trimField(line, from, to);
  if (s.empty()) return 0;
  return parseInt32(s);
}

std::optional<std::uint8_t> readU8Field(std::string_view line, int from, int to) {
  const auto s = trimField(line, from, to);
  if (s.empty()) return std::uint8_t{0};
  auto v = parseUInt32(s);
  if (!v) return std::nullopt;
  // "300" reads as 44. "-1" is refused, because the unsigned parser takes no minus.
  return static_cast<std::uint8_t>(*v & 0xFFu);
}

std::optional<std::int8_t> readI8Field(std::string_view line, int from, int to) {
  const auto s = trimField(line, from, to);
  if (s.empty()) return std::int8_t{0};
  auto v = parseInt32(s);
  if (!v) return std::nullopt;
  // Going through uint32 keeps the low byte of the two's-complement value: "200" gives -56, and
  // "-1" gives 0xFF, which is -1.
  return static_cast<std::int8_t>(static_cast<std::uint8_t>(static_cast<std::uint32_t>(*v) & 0xFFu));
}

std::optional<double> readDecimalField(std::string_view line, int from, int to) {
  const auto s = trimField(line, from, to);
  if (s.empty()) return 0.0;
  return parseDecimal(s);
}

}  // namespace molview

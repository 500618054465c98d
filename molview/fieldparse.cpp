/*
 * Reads fixed columns of connection-table lines: Field slices 1-based inclusive ranges, Trim drops
 * blanks and control characters, and the parsers accept only plain signed digits or decimals,
 * independent of the C locale. The Read*Field functions compose these three steps. An empty field
 * yields 0, unreadable text yields nullopt, and narrow results keep the low byte of a 32-bit
 * parse.
 */
#include "fieldparse.h"

#include <charconv>
#include <limits>

namespace molview {

std::string_view Field(std::string_view Line, int From, int To) {
  const auto Begin = static_cast<std::size_t>(From - 1);
  // A From of 0 or less wraps Begin to a huge value and gives empty. A short line shortens the
  // result, so Field("12", 1, 3) is "12".
  if (Begin >= Line.size() || To < From) return {};
  return Line.substr(Begin, static_cast<std::size_t>(To - From + 1));
}

std::string_view Trim(std::string_view S) {
  // Blanks and every control character count as padding.
  auto Pad = [](char C) { return static_cast<unsigned char>(C) <= ' ' || C == '\x7f'; };
  while (!S.empty() && Pad(S.front())) S.remove_prefix(1);
  while (!S.empty() && Pad(S.back())) S.remove_suffix(1);
  return S;
}

std::string_view TrimField(std::string_view Line, int From, int To) { return Trim(Field(Line, From, To)); }

namespace {

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// Parses optional sign and digits into a 64-bit magnitude; nullopt on anything else or when the
// magnitude exceeds Limit.
std::optional<std::int64_t> ParseWhole(std::string_view S, bool AllowMinus, std::uint64_t Limit) {
  bool Neg = false;
  if (!S.empty() && (S.front() == '+' || (AllowMinus && S.front() == '-'))) {
    Neg = S.front() == '-';
    S.remove_prefix(1);
  }
  if (S.empty()) return std::nullopt;
  std::uint64_t V = 0;
  for (char C : S) {
    if (!IsDigit(C)) return std::nullopt;
    V = V * 10 + static_cast<unsigned>(C - '0');
    // Limit never exceeds 2^32 - 1, so V is at most 2^32 before each multiply and the 64-bit
    // arithmetic cannot overflow.
    if (V > Limit + 1) return std::nullopt; // keeps V small; the exact bound is checked below
  }
  // For ParseUInt32, "4294967295" passes and "4294967296" fails. For ParseInt32, only a negative
  // value may reach Limit + 1.
  if (V > Limit + (Neg ? 1 : 0)) return std::nullopt;
  return Neg ? -static_cast<std::int64_t>(V) : static_cast<std::int64_t>(V);
}

} // namespace

std::optional<std::int32_t> ParseInt32(std::string_view S) {
  auto V = ParseWhole(S, true, static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()));
  if (!V) return std::nullopt;
  return static_cast<std::int32_t>(*V);
}

std::optional<std::uint32_t> ParseUInt32(std::string_view S) {
  auto V = ParseWhole(S, false, std::numeric_limits<std::uint32_t>::max());
  if (!V) return std::nullopt;
  return static_cast<std::uint32_t>(*V);
}

std::optional<double> ParseDecimal(std::string_view S) {
  // The syntax is checked here so that from_chars never sees what the field format does not
  // allow (inf, nan, hex floats); a leading "+" is dropped since from_chars rejects it.
  std::size_t P = 0;
  // Take "+2.5E-1": the sign is skipped, Mant = 1, and Body "2.5E-1" reads as 0.25.
  if (P < S.size() && (S[P] == '+' || S[P] == '-')) ++P;
  const std::size_t Mant = P;
  std::size_t Digits = 0;
  while (P < S.size() && IsDigit(S[P])) ++P, ++Digits;
  if (P < S.size() && S[P] == '.') {
    ++P;
    while (P < S.size() && IsDigit(S[P])) ++P, ++Digits;
  }
  // "+", "-." and "E3" have no mantissa digit and fail here.
  if (Digits == 0) return std::nullopt;
  if (P < S.size() && (S[P] == 'E' || S[P] == 'e')) {
    ++P;
    if (P < S.size() && (S[P] == '+' || S[P] == '-')) ++P;
    std::size_t ExpDigits = 0;
    while (P < S.size() && IsDigit(S[P])) ++P, ++ExpDigits;
    if (ExpDigits == 0) return std::nullopt;
  }
  if (P != S.size()) return std::nullopt;
  const bool Neg = Mant > 0 && S[0] == '-';
  const std::string_view Body = S.substr(Mant);
  double V = 0;
  auto [End, Ec] = std::from_chars(Body.data(), Body.data() + Body.size(), V, std::chars_format::general);
  // An exponent too large for double, such as "1E400", fails in from_chars and gives nullopt.
  if (Ec != std::errc() || End != Body.data() + Body.size()) return std::nullopt;
  return Neg ? -V : V;
}

std::optional<std::int32_t> ReadI32Field(std::string_view Line, int From, int To) {
  const auto S = TrimField(Line, From, To);
  if (S.empty()) return 0;
  return ParseInt32(S);
}

std::optional<std::uint8_t> ReadU8Field(std::string_view Line, int From, int To) {
  const auto S = TrimField(Line, From, To);
  if (S.empty()) return std::uint8_t{0};
  auto V = ParseUInt32(S);
  if (!V) return std::nullopt;
  // "256" reads as 0 and "257" as 1. A minus sign is rejected outright.
  return static_cast<std::uint8_t>(*V & 0xFFu);
}

std::optional<std::int8_t> ReadI8Field(std::string_view Line, int From, int To) {
  const auto S = TrimField(Line, From, To);
  if (S.empty()) return std::int8_t{0};
  auto V = ParseInt32(S);
  if (!V) return std::nullopt;
  // The byte is taken from the 32-bit pattern, so "128" gives -128 and "-129" gives 127.
  return static_cast<std::int8_t>(static_cast<std::uint8_t>(static_cast<std::uint32_t>(*V) & 0xFFu));
}

std::optional<double> ReadDecimalField(std::string_view Line, int From, int To) {
  const auto S = TrimField(Line, From, To);
  if (S.empty()) return 0.0;
  return ParseDecimal(S);
}

} // namespace molview

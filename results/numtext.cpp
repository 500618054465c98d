/*
 * Formats and parses numbers with "." as decimal point, outside any namespace. FormatGeneral
 * rounds once with to_chars in scientific form and rebuilds fixed or exponent notation from its
 * digits and exponent; FormatFixed3 falls back to it on a to_chars error. The integer parser
 * strips a lone "+" before from_chars; the real parser checks the text's grammar before
 * from_chars. StrToInt and StrToFloat throw EConvertError where the try forms return false.
 */
#include "numtext.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "errors.h"

std::string FormatGeneral(double X, int Digits) {
  if (std::isnan(X)) return "nan";
  if (std::isinf(X)) return X < 0 ? "-inf" : "inf";
  if (X == 0) return "0";  // also -0: a negated zero confidence is still zero
  // Clamped so the to_chars precision Digits - 1 is never negative; 17 significant digits suffice
  // for any double.
  if (Digits < 1) Digits = 1;
  if (Digits > 17) Digits = 17;

  // Round once, in scientific form, and decide the notation on the rounded exponent so that
  // 9.99999e-6 rounded to 5 digits prints as 0.00001, not as 1e-05.
  char Buf[64];
  auto Res = std::to_chars(Buf, Buf + sizeof Buf, X, std::chars_format::scientific, Digits - 1);
  std::string_view Sci(Buf, static_cast<std::size_t>(Res.ptr - Buf));
  const bool Neg = Sci.front() == '-';
  if (Neg) Sci.remove_prefix(1);
  const std::size_t EPos = Sci.find('e');
  std::string Mant;
  for (char C : Sci.substr(0, EPos))
    if (C != '.') Mant += C;
  // Example: 0.0025 at 15 digits gives "2.50000000000000e-03"; Mant becomes "25" after the
  // trailing zeros go, Exp is -3.
  int Exp = std::atoi(std::string(Sci.substr(EPos + 1)).c_str());
  while (Mant.size() > 1 && Mant.back() == '0') Mant.pop_back();

  std::string Out = Neg ? "-" : "";
  // Fixed notation covers exponents -5 up to Digits - 1, so 123456 at 5 digits rounds to exponent
  // 5 and prints as "1.2346e+05".
  if (Exp >= -5 && Exp < Digits) {
    if (Exp >= 0) {
      const std::size_t IntLen = static_cast<std::size_t>(Exp) + 1;
      if (Mant.size() <= IntLen) {
        Out += Mant;
        Out.append(IntLen - Mant.size(), '0');
      } else {
        Out += Mant.substr(0, IntLen);
        Out += '.';
        Out += Mant.substr(IntLen);
      }
    } else {
      Out += "0.";
      // Continuing the example, Exp -3 gives "0." + "00" + "25" = 0.0025.
      Out.append(static_cast<std::size_t>(-Exp - 1), '0');
      Out += Mant;
    }
    return Out;
  }
  Out += Mant[0];
  if (Mant.size() > 1) {
    Out += '.';
    Out += Mant.substr(1);
  }
  Out += 'e';
  Out += Exp < 0 ? '-' : '+';
  const int AbsExp = Exp < 0 ? -Exp : Exp;
  // Exponents below 10 get a leading zero: 1e-6 prints as "1e-06", 1e100 as "1e+100".
  if (AbsExp < 10) Out += '0';
  Out += std::to_string(AbsExp);
  return Out;
}

std::string FormatInt7(std::int64_t N) {
  std::string S = std::to_string(N);
  // A negative number keeps its sign inside the field: -5 becomes five spaces and "-5".
  if (S.size() < 7) S.insert(0, 7 - S.size(), ' ');
  return S;
}

std::string FormatFixed3(double X) {
  char Buf[400];
  // 400 bytes cover the largest double in fixed form with three decimals; on error the 15-digit
  // general format is returned.
  auto Res = std::to_chars(Buf, Buf + sizeof Buf, X, std::chars_format::fixed, 3);
  if (Res.ec != std::errc()) return FormatGeneral(X);
  return std::string(Buf, Res.ptr);
}

bool TryStrToInt(std::string_view S, std::int32_t& Out) noexcept {
  // from_chars accepts "-" but not "+", so one "+" is stripped and "+-5" is refused.
  if (!S.empty() && S.front() == '+') {
    S.remove_prefix(1);
    if (!S.empty() && S.front() == '-') return false;
  }
  if (S.empty()) return false;
  std::int32_t V = 0;
  auto Res = std::from_chars(S.data(), S.data() + S.size(), V, 10);
  // Partial reads like "12x" and values outside 32-bit range fail; Out changes only on success.
  if (Res.ec != std::errc() || Res.ptr != S.data() + S.size()) return false;
  Out = V;
  return true;
}

std::int32_t StrToInt(std::string_view S) {
  std::int32_t V = 0;
  if (!TryStrToInt(S, V)) throw EConvertError::InvalidInteger(S);
  return V;
}

namespace {
bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// Plain decimal only: from_chars alone would also take "inf", "nan" and "infinity".
bool IsPlainDecimal(std::string_view S) {
  std::size_t I = 0;
  if (I < S.size() && (S[I] == '+' || S[I] == '-')) ++I;
  std::size_t Digits = 0;
  while (I < S.size() && IsDigit(S[I])) ++I, ++Digits;
  if (I < S.size() && S[I] == '.') {
    ++I;
    while (I < S.size() && IsDigit(S[I])) ++I, ++Digits;
  }
  // At least one mantissa digit: "." and "+" alone are refused, ".5" and "5." accepted.
  if (Digits == 0) return false;
  if (I < S.size() && (S[I] == 'e' || S[I] == 'E')) {
    ++I;
    if (I < S.size() && (S[I] == '+' || S[I] == '-')) ++I;
    std::size_t ExpDigits = 0;
    while (I < S.size() && IsDigit(S[I])) ++I, ++ExpDigits;
    // An "e" must be followed by digits, so "1e" and "1e+" are refused.
    if (ExpDigits == 0) return false;
  }
  return I == S.size();
}
}  // namespace

bool TryStrToFloat(std::string_view S, double& Out) noexcept {
  if (!IsPlainDecimal(S)) return false;
  // The grammar check accepted the "+", but from_chars does not, so it is removed here.
  if (S.front() == '+') S.remove_prefix(1);
  double V = 0;
  auto Res = std::from_chars(S.data(), S.data() + S.size(), V, std::chars_format::general);
  // Overflowing text such as "1e400" is refused through the error code, and any infinite result
  // through the finiteness check.
  if (Res.ec != std::errc() || Res.ptr != S.data() + S.size() || !std::isfinite(V)) return false;
  Out = V;
  return true;
}

double StrToFloat(std::string_view S) {
  double V = 0;
  if (!TryStrToFloat(S, V)) throw EConvertError::InvalidFloat(S);
  return V;
}

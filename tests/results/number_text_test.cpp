/*
 * Pins down how numbers become text and text becomes numbers. formatGeneral is checked at the
 * points where it switches between fixed and exponent notation, alongside the seven-column integer
 * and three-decimal formats. The strict integer and real readers are checked against the spellings
 * they accept and refuse. A randomized check compares tryParseFloat with std::from_chars bit for
 * bit, and a round trip reads formatGeneral's output back. Each table case carries a text naming
 * the mistake it exposes, which is streamed into the failure message.
 */
#include "number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "errors.h"
#include "testutil.h"

namespace {

using namespace results;

// One formatting expectation: the value, the significant digits asked for, the exact text wanted,
// and what a wrong output would reveal.
struct FormatCase {
  double X;
  int Digits;
  const char* Expected;
  const char* Catches;
};

TEST(NumText, GeneralFormatAtItsBoundaries) {
  // Exponent form is chosen from the decimal exponent after rounding to Digits digits, when it is
  // below -5 or at least Digits. For example, 99999.5 at 5 digits rounds to 1.0000e5, and its
  // exponent 5 equals Digits, so it prints 1e+05.
  const FormatCase Cases[] = {
      {0.0, 15, "0", "zero in fixed notation"},
      {-0.0, 15, "0", "a negated zero confidence printing as -0"},
      {1.0, 15, "1", "a trailing point or zeros"},
      {0.92, 15, "0.92", "binary noise beyond 15 digits (0.92000000000000004)"},
      {0.1 + 0.2, 15, "0.3", "17-digit output instead of 15"},
      {1.0 / 3, 15, "0.333333333333333", "rounding to 15 significant digits"},
      {2.0 / 3, 15, "0.666666666666667", "rounding up the last digit"},
      {-0.55, 15, "-0.55", "the sign of a negative score"},
      {0.00001, 15, "0.00001", "the lower end of fixed notation"},
      {0.0000099999, 15, "9.9999e-06", "exponent below 0.00001, two exponent digits"},
      {999999999999999.0, 15, "999999999999999", "the upper end of fixed notation"},
      {1e15, 15, "1e+15", "exponent from 1e15 on"},
      {123456789012345678.0, 15, "1.23456789012346e+17", "mantissa rounding in exponent form"},
      {1e-300, 15, "1e-300", "three exponent digits"},
      {2.0 / 3, 5, "0.66667", "the vote file's 5 digits"},
      {0.5, 5, "0.5", "trailing zeros with 5 digits"},
      {12345.0, 5, "12345", "the largest 5-digit integer stays fixed"},
      {123456.0, 5, "1.2346e+05", "an integer part wider than 5 digits"},
      {99999.5, 5, "1e+05", "the notation chosen after rounding, not before"},
      {0.0000099999996, 5, "0.00001", "rounding up into fixed notation"},
      {0.85, 4, "0.85", "the record label's 4 digits"},
      {0.123456, 4, "0.1235", "4-digit rounding"},
      {9999.0, 4, "9999", "the largest 4-digit integer"},
      {12346.0, 4, "1.235e+04", "an integer part wider than 4 digits"},
      {0.125, 2, "0.12", "exact ties round to even, as printf does"},
  };
  for (const auto& C : Cases) EXPECT_EQ(formatGeneral(C.X, C.Digits), C.Expected) << C.Catches;
}

// formatInt7 right-aligns in seven columns and widens for wider numbers. formatFixed3 rounds to
// three decimals, so 18.99951 becomes 19.000.
TEST(NumText, IntegerWidthSevenAndThreeDecimals) {
  EXPECT_EQ(formatInt7(0), "      0");
  EXPECT_EQ(formatInt7(-5), "     -5");
  EXPECT_EQ(formatInt7(9999999), "9999999");
  EXPECT_EQ(formatInt7(12345678), "12345678") << "the field pads, it never cuts";
  EXPECT_EQ(formatFixed3(78.113), "78.113");
  EXPECT_EQ(formatFixed3(0.0), "0.000");
  EXPECT_EQ(formatFixed3(18.99951), "19.000") << "rounding carries into the integer part";
}

TEST(NumText, IntegersAsTheReadersAcceptThem) {
  // An accepted integer is at most one sign followed by decimal digits that fill the whole text
  // and fit in int32, with no blanks, hex prefix or fraction.
  const struct {
    const char* Text;
    bool Ok;
    std::int32_t Value;
  } Cases[] = {
      {"12", true, 12},
      {"+12", true, 12},
      {"-12", true, -12},
      {"0", true, 0},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},  // beyond 32 bits must not wrap
      {"", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {"+-1", false, 0},
      {"1.0", false, 0},
      {" 1", false, 0},
      {"1a", false, 0},
      {"0x10", false, 0},
      {"?", false, 0},
  };
  for (const auto& C : Cases) {
    // The -99 sentinel makes a success that leaves V unwritten fail the value check.
    std::int32_t V = -99;
    EXPECT_EQ(tryParseInt(C.Text, V), C.Ok) << '"' << C.Text << '"';
    if (C.Ok) {
      EXPECT_EQ(V, C.Value) << C.Text;
    }
  }
  // The throwing variant reports the rejected text, quoted, in a ConvertError.
  EXPECT_EQ(MessageOf<ConvertError>([] { parseInt("x1"); }), "\"x1\" is an invalid integer");
}

TEST(NumText, RealsAsTheReadersAcceptThem) {
  // An accepted real is a sign, digits with a point allowed before or after them, and an optional
  // exponent. Infinities, NaN, hex floats, overflow such as 1e999, trailing junk and decimal
  // commas are all refused.
  const struct {
    const char* Text;
    bool Ok;
    double Value;
  } Cases[] = {
      {"0.5", true, 0.5},    {"-0.5", true, -0.5}, {"+0.5", true, 0.5},    {"1e3", true, 1000},
      {"1E-3", true, 0.001}, {".5", true, 0.5},    {"5.", true, 5},        {"1e+05", true, 1e5},
      {"7", true, 7},        {"0,5", false, 0},  // a comma is never a decimal point
      {"", false, 0},        {".", false, 0},      {"e5", false, 0},       {"1e", false, 0},
      {"inf", false, 0},     {"nan", false, 0},    {"infinity", false, 0},  // would break the sort
      {"0x1p3", false, 0},   {"1e999", false, 0},  {"--1", false, 0},      {"1.2.3", false, 0},
      {"0.9*", false, 0},    {" 1", false, 0},
  };
  for (const auto& C : Cases) {
    double V = -99;
    EXPECT_EQ(tryParseFloat(C.Text, V), C.Ok) << '"' << C.Text << '"';
    if (C.Ok) {
      EXPECT_DOUBLE_EQ(V, C.Value) << C.Text;
    }
  }
  EXPECT_EQ(MessageOf<ConvertError>([] { parseFloat("0.9*"); }), "\"0.9*\" is an invalid float");
}

// Short decimals take a quicker road than long ones: both must give the very double that
// from_chars gives, bit for bit, the sign of zero included.
TEST(NumText, RealsAreTheCorrectlyRoundedDoubles) {
  // The fixed seed keeps the 200000 random decimals the same on every run.
  std::mt19937 Rnd(11);
  for (int K = 0; K < 200000; ++K) {
    std::string Text = Rnd() % 4 == 0 ? "-" : "";
    // There are 1 to 18 digits, and the point lands before digit Point. Point 0 gives ".ddd", and
    // Point at or past Digits gives no point. For example, Digits 3 with Point 1 gives "d.dd".
    const std::size_t Digits = 1 + Rnd() % 18, Point = Rnd() % (Digits + 2);
    for (std::size_t I = 0; I < Digits; ++I) {
      if (I == Point) Text += '.';
      Text += static_cast<char>('0' + Rnd() % 10);
    }
    double Expected = 0, V = -99;
    std::from_chars(Text.data(), Text.data() + Text.size(), Expected);
    ASSERT_TRUE(tryParseFloat(Text, V)) << Text;
    // Comparing bit patterns rather than values separates -0.0 from 0.0, which == treats as equal.
    std::uint64_t A = 0, B = 0;
    std::memcpy(&A, &V, sizeof A);
    std::memcpy(&B, &Expected, sizeof B);
    ASSERT_EQ(A, B) << Text;
  }
}

TEST(NumText, FormattedValuesReadBackWithinTheirPrecision) {
  for (double X : {0.1, 1.0 / 3, 2.5e-7, -1234.5678, 6.02214076e23}) {
    double Back = 0;
    ASSERT_TRUE(tryParseFloat(formatGeneral(X), Back)) << formatGeneral(X);
    // The tolerance scales with |X|, so for 6.02214076e23 the read-back value may differ by about
    // 6e9.
    EXPECT_NEAR(Back, X, std::fabs(X) * 1e-14);
  }
}

}  // namespace

// Field reading of connection-table lines: trimming, empty fields, ranges, narrow storage, decimals.
#include <clocale>
#include <optional>

#include <gtest/gtest.h>

#include "chemistry.h"
#include "field_parse.h"

namespace molview {
namespace {

// Columns are 1-based and inclusive. A range past the end is cut to the line, and a start past the
// end gives an empty field. Trimming removes control characters, DEL and blanks as well as spaces.
TEST(Field, ColumnsAreOneBasedAndCutAtTheLineEnd) {
  EXPECT_EQ(field("abcdef", 2, 4), "bcd");
  EXPECT_EQ(field("abcdef", 5, 9), "ef");
  EXPECT_EQ(field("abc", 4, 6), "");
  EXPECT_EQ(trimField("\t 12\r\x01", 1, 8), "12");
  EXPECT_EQ(trim("  \x7f"), "");
}

// `std::nullopt` means the reader rejects the text for that target.
struct IntCase {
  const char* Text;
  std::optional<std::int32_t> I32;
  std::optional<std::uint8_t> U8;
  std::optional<std::int8_t> I8;
};

// Narrow targets keep the low byte of the 32-bit value: 300 − 256 = 44, and 200 read as signed is
// 200 − 256 = −56. 2147483648 is too large for int32, but unsigned its low byte is 0. Anything
// over 32 bits is rejected by every reader.
const IntCase IntCases[] = {
    {"", 0, 0, 0},                 // empty reads as 0
    {"   ", 0, 0, 0},              // so does a blank field
    {" 42", 42, 42, 42},           // right-aligned
    {"+7", 7, 7, 7},               // plus sign allowed for both kinds
    {"-3", -3, std::nullopt, -3},  // unsigned rejects a minus sign
    {"300", 300, 44, 44},          // stored modulo 256 / low byte
    {"200", 200, 200, -56},        // low byte read as signed
    {"2147483647", 2147483647, 255, -1},
    {"2147483648", std::nullopt, 0, std::nullopt},  // past the signed 32-bit range
    {"4294967296", std::nullopt, std::nullopt, std::nullopt},
    {"-2147483648", -2147483648, std::nullopt, 0},
    {"1 2", std::nullopt, std::nullopt, std::nullopt},
    {"1.0", std::nullopt, std::nullopt, std::nullopt},
    {"a", std::nullopt, std::nullopt, std::nullopt},
    {"-", std::nullopt, std::nullopt, std::nullopt},
    {"$1F", std::nullopt, std::nullopt, std::nullopt},
    {"0x1", std::nullopt, std::nullopt, std::nullopt},
};

TEST(Field, IntegerTargets) {
  for (const auto& C : IntCases) {
    const std::string Line = C.Text;
    // One past the last column, so the field covers the whole text; for the empty string this is
    // 1.
    const int To = static_cast<int>(Line.size()) + 1;
    EXPECT_EQ(readI32Field(Line, 1, To), C.I32) << '"' << C.Text << '"';
    EXPECT_EQ(readU8Field(Line, 1, To), C.U8) << '"' << C.Text << '"';
    EXPECT_EQ(readI8Field(Line, 1, To), C.I8) << '"' << C.Text << '"';
  }
}

struct DecCase {
  const char* Text;
  std::optional<double> Value;
};

// Only a decimal point is accepted, with an optional sign and exponent. Infinities, NaN, hex
// floats, overflow and a comma are all rejected.
const DecCase DecCases[] = {
    {"", 0.0},
    {"  -12.3456", -12.3456},
    {"+1.5", 1.5},
    {"7", 7.0},
    {".5", 0.5},
    {"2.", 2.0},
    {"1e3", 1000.0},
    {"1.5E-2", 0.015},
    {"-2e+1", -20.0},
    {"1,5", std::nullopt},
    {"1.2.3", std::nullopt},
    {"e5", std::nullopt},
    {"1e", std::nullopt},
    {".", std::nullopt},
    {"inf", std::nullopt},
    {"nan", std::nullopt},
    {"0x1p3", std::nullopt},
    {"1e999", std::nullopt},
    {"- 1", std::nullopt},
};

TEST(Field, DecimalsUseThePointOnly) {
  for (const auto& C : DecCases) {
    const std::string Line = C.Text;
    EXPECT_EQ(readDecimalField(Line, 1, static_cast<int>(Line.size()) + 1), C.Value) << '"' << C.Text << '"';
  }
}

// `Saved` copies the current name into a `std::string` because later `setlocale` calls may
// overwrite the text it returns. The locale is restored before any expectation, so the numbers are
// computed under the comma locale and nothing else runs under it.
TEST(Field, NumbersIgnoreTheCLocale) {
  const char* Comma[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
  const std::string Saved = std::setlocale(LC_NUMERIC, nullptr);
  const char* Got = nullptr;
  for (const char* L : Comma)
    if ((Got = std::setlocale(LC_NUMERIC, L))) break;
  // A failed `setlocale` leaves the locale unchanged, so a skip leaves nothing to restore.
  if (!Got) GTEST_SKIP() << "no locale with a decimal comma installed";
  const auto Point = parseDecimal("1.25");
  const auto CommaText = parseDecimal("1,25");
  const std::string Weight = weightText(78.1134);
  std::setlocale(LC_NUMERIC, Saved.c_str());
  EXPECT_EQ(Weight, "MW 78.113");
  EXPECT_EQ(Point, 1.25);
  EXPECT_EQ(CommaText, std::nullopt);
}

}  // namespace
}  // namespace molview

/*
 * Checks a decimal number made of a 96-bit integer, a sign and a scale of 0 to 28 decimals. Most
 * cases go from text through one operation and back to text, because the printed form shows the
 * scale too, which comparing values does not. The tables concentrate on the limits: the largest
 * integer 2^96 - 1, the 28th decimal, and ties in rounding. What does not fit gives no value when
 * parsed and throws when computed.
 */
#include "engine/core/decimal.h"

#include "engine/core/bytes.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

// Only for text known to be valid, as the result is dereferenced unchecked.
Decimal D(std::string_view text) { return *Decimal::Parse(text); }

TEST(Decimal, TextReadsBackAsItWasWritten) {
  // In the last row 28 decimals would round to an integer of 2^96, one too many, so a further
  // decimal is dropped and the digits 3355 at the end become 4 after a 3 is cut to 27 decimals.
  for (auto [text, printed] : std::initializer_list<std::pair<const char*, const char*>>{
           {"0", "0"},
           {"0.0", "0.0"},
           {"-12.50", "-12.50"},
           {" 7 ", "7"},
           {"+0.0000061", "0.0000061"},
           {".5", "0.5"},
           {"1E-05", "0.00001"},
           {"2.5e3", "2500"},
           {"-0.000", "0.000"},
           {"79228162514264337593543950335", "79228162514264337593543950335"},  // 2^96 - 1
           {"0.0000000000000000000000000001", "0.0000000000000000000000000001"},
           // Past the 28th decimal or the 96th bit, the last digits round half to even.
           {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
           {"0.00000000000000000000000000025", "0.0000000000000000000000000002"},
           {"0.00000000000000000000000000001", "0.0000000000000000000000000000"},
           {"7.9228162514264337593543950335", "7.9228162514264337593543950335"},
           {"7.92281625142643375935439503355", "7.922816251426433759354395034"},
       }) {
    const auto parsed = Decimal::Parse(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(parsed->ToText(), printed) << text;
    // The printed form has to be stable: reading it again must change neither digits nor scale.
    EXPECT_EQ(Decimal::Parse(printed)->ToText(), printed) << text;
  }
  // The long number is 2^96, the first integer that no longer fits, and 1e29 lies beyond it.
  for (const char* bad : {"", "-", ".", "1.2.3", "1e", "1x", "0x10", "79228162514264337593543950336", "1e29"})
    EXPECT_FALSE(Decimal::Parse(bad)) << bad;
}

TEST(Decimal, ADoubleEntersThroughItsShortestText) {
  for (auto [value, text] : std::initializer_list<std::pair<double, const char*>>{
           {0.0000061, "0.0000061"}, {0.1, "0.1"}, {-2.5, "-2.5"}, {1e15, "1000000000000000"}, {0.0, "0"}}) {
    // Going through the shortest text makes 0.1 exactly 0.1 and not the long binary fraction that
    // the double holds.
    EXPECT_EQ(Decimal::FromDouble(value).ToText(), text) << value;
    EXPECT_EQ(Decimal::FromDouble(value).ToDouble(), value) << value;
  }
  for (double bad : {std::nan(""), HUGE_VAL, 1e30}) EXPECT_THROW(Decimal::FromDouble(bad), DecimalOverflow) << bad;
}

TEST(Decimal, StoredBitsKeepSignScaleAndAllNinetySixBits) {
  // The first three arguments are the integer from its low to its high 32 bits. The fourth has the
  // scale from bit 16 up and the sign in bit 31: 1250 with scale 2 and the sign set is -12.50.
  EXPECT_EQ(Decimal::FromBits(61, 0, 0, 7 << 16).ToText(), "0.0000061");
  EXPECT_EQ(Decimal::FromBits(1250, 0, 0, 0x80000000u | 2 << 16).ToText(), "-12.50");
  EXPECT_EQ(Decimal::FromBits(~0u, ~0u, ~0u, 28 << 16).ToText(), "7.9228162514264337593543950335");
  // A scale of 29 is one past the largest.
  EXPECT_THROW(Decimal::FromBits(1, 0, 0, 29 << 16), BadData);
}

TEST(Decimal, SumsAreExactAndKeepTheWiderScale) {
  for (auto [a, b, sum] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
           {"0.0", "0.0000061", "0.0000061"},
           {"0.1", "0.2", "0.3"},
           {"1.50", "-1.5", "0.00"},
           {"-3", "1.25", "-1.75"},
           {"0.0000122", "-0.00001", "0.0000022"},
       }) {
    EXPECT_EQ((D(a) + D(b)).ToText(), sum) << a << " + " << b;
    // Equality ignores the scale, so the difference may carry more decimals than the first operand
    // did.
    EXPECT_EQ(D(sum) - D(b), D(a)) << sum << " - " << b;
  }
  // Where the whole part needs all 96 bits, the decimals round half to even.
  for (auto [a, b, sum] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
           {"79228162514264337593543950334", "0.5", "79228162514264337593543950334"},
           {"79228162514264337593543950333", "0.5", "79228162514264337593543950334"},
           {"79228162514264337593543950334", "0.6", "79228162514264337593543950335"},
           {"7.9228162514264337593543950335", "1", "8.922816251426433759354395034"},
       })
    EXPECT_EQ((D(a) + D(b)).ToText(), sum) << a << " + " << b;
  EXPECT_THROW(D("79228162514264337593543950335") + D("1"), DecimalOverflow);
  // The exact result ends in 335.5, a tie that rounds to the even 336, and that is 2^96.
  EXPECT_THROW(D("-79228162514264337593543950335") - D("0.5"), DecimalOverflow);
}

TEST(Decimal, OrderIgnoresTheScale) {
  EXPECT_EQ(D("1.0"), D("1"));
  EXPECT_LT(D("-2"), D("-1.99"));
  EXPECT_LT(D("0.0000000000000000000000000001"), D("0.000000000000000000000000001"));
  // Both hold the same 96-bit integer and differ in scale alone, so comparing integers would not
  // be enough.
  EXPECT_GT(D("79228162514264337593543950335"), D("7.9228162514264337593543950335"));
  EXPECT_EQ(D("-0.0"), D("0"));
}

TEST(Decimal, FloorAndFixedDecimals) {
  // Floor goes towards minus infinity and never adds decimals: -0.0000061 becomes -0.00001, and 3
  // stays 3. ToFixed rounds to the nearest and fills up with zeros, so 0.000015 gives 0.00002.
  for (auto [value, floor, fixed] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
           {"0.0000061", "0.00000", "0.00001"},
           {"0.0000122", "0.00001", "0.00001"},
           {"-0.0000061", "-0.00001", "-0.00001"},
           {"0.000015", "0.00001", "0.00002"},
           {"0.05", "0.05", "0.05000"},
           {"3", "3", "3.00000"},
       }) {
    EXPECT_EQ(D(value).Floor(5).ToText(), floor) << value;
    EXPECT_EQ(D(value).ToFixed(5), fixed) << value;
  }
  // 0.49 of the last decimal rounds down.
  EXPECT_EQ(D("0.0000049").ToFixed(5), "0.00000");
}

}  // namespace
}  // namespace Testing

// Self-tests of the exact model against the worked examples of the number
// forms, the arithmetic model and the dialogue.
#include <bit>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "reference/big_integer.h"
#include "reference/reference.h"

namespace prumer::reference {
namespace {

// Checks the exact model from the bottom up: big-integer identities first, then single operations,
// the store to double, the power-of-ten entries, the exponent text, token reading and at last
// whole dialogues. Inputs written as double literals pass through Bits and Widen, and results are
// compared as bit patterns, so a wrong zero sign or last bit fails. Later sections build on
// earlier ones: the store cases take their operands from ValueOfToken, and several reading cases
// are judged through ExponentText. A fault low down therefore shows in many tests, and the first
// failing section is the place to look.
std::uint64_t Bits(double d) { return std::bit_cast<std::uint64_t>(d); }
// The 53 bits and the exponent range of a double both fit an extended, so a finite literal arrives
// unrounded and can serve as an exact expected value.
Ext80 Widen(double d) { return FromDoubleBits(Bits(d)); }
// The explicit integer bit. Alone it is the significand 1.0, and with the exponent field 0x7FFF it
// makes an infinity.
constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
// Being constexpr, it lets sums such as kBias + 63 stand in an Ext80 brace initialiser without a
// cast; PowerOfTwo takes its exponent at run time and needs one.
constexpr std::uint16_t kBias = 16383;

// 2^e as an extended (normal range).
Ext80 PowerOfTwo(int e) { return {static_cast<std::uint16_t>(kBias + e), kTopBit}; }

// ---- Big integers -------------------------------------------------------

TEST(ReferenceBigInteger, ProductCarriesAcrossLimbs) {
  // With all bits set the partial products are as large as they can be, so a carry dropped
  // anywhere changes the result.
  const BigInteger all(~std::uint64_t{0});
  // (2^64 - 1)^2 = 2^128 - 2^65 + 1
  const BigInteger expected = BigInteger::PowerOfTwo(128) - BigInteger::PowerOfTwo(65) + BigInteger(1);
  EXPECT_EQ(all * all, expected);
  // The product lies just under 2^128, so its highest set bit is number 127 and the length is 128.
  EXPECT_EQ((all * all).BitLength(), 128u);
}

TEST(ReferenceBigInteger, ShiftsAreExactMultiplesAndFloors) {
  const BigInteger v(0x1234'5678'9ABC'DEF1u);
  // The counts sit at and around 32 and 64, where a shift moves whole words, and include 0, where
  // a complementary shift by the full word width would be undefined in C++.
  for (std::size_t s : {0u, 1u, 31u, 32u, 33u, 64u, 100u}) {
    SCOPED_TRACE(s);
    EXPECT_EQ((v << s) >> s, v);
    EXPECT_EQ(v << s, v * BigInteger::PowerOfTwo(s));
    // The added 1 lies below the shifted value and falls off again, which shows a floor. With a
    // shift of 0 nothing lies below, so there the 1 stays.
    EXPECT_EQ(((v << s) + BigInteger(1)) >> s, s == 0 ? v + BigInteger(1) : v);
  }
  // The top set bit of v is bit 60, so a shift by 64 leaves nothing and the result must count as
  // zero.
  EXPECT_TRUE((v >> 64).IsZero());
  // AnyBitBelow(n) looks at bits 0 to n - 1: the single bit 3 is below 4 but not below 3. The pair
  // at 70 and 71 repeats this beyond 64 bits.
  EXPECT_TRUE(BigInteger(0b1000).AnyBitBelow(4));
  EXPECT_FALSE(BigInteger(0b1000).AnyBitBelow(3));
  EXPECT_FALSE((BigInteger(1) << 70).AnyBitBelow(70));
  EXPECT_TRUE((BigInteger(1) << 70).AnyBitBelow(71));
}

TEST(ReferenceBigInteger, DivisionLeavesARemainderBelowTheDivisor) {
  struct Case { BigInteger a, b; };
  // Besides long dividends, the cases hold a dividend smaller than its divisor (7 by 9: quotient
  // 0, remainder 7), an exact division (81 by 9) and a power-of-two divisor just past 64 bits.
  const std::vector<Case> cases = {
      {BigInteger::PowerOfTwo(100) + BigInteger(12345), BigInteger(1'000'000'000'007u)},
      {BigInteger(~std::uint64_t{0}) * BigInteger(~std::uint64_t{0}), BigInteger(10)},
      {BigInteger(7), BigInteger(9)},
      {BigInteger(81), BigInteger(9)},
      {BigInteger::PowerOfTwo(200) + BigInteger(5), BigInteger::PowerOfTwo(64)},
  };
  for (const Case& c : cases) {
    BigInteger q;
    BigInteger r;
    BigInteger::DivMod(c.a, c.b, q, r);
    // This identity and a remainder below the divisor together allow just one quotient and
    // remainder, so the table needs no expected results.
    EXPECT_EQ(q * c.b + r, c.a);
    EXPECT_LT(r, c.b);
  }
  BigInteger q;
  BigInteger r;
  // Known numbers, 1000 = 142 * 7 + 6, check the division without leaning on the product and sum
  // used above.
  BigInteger::DivMod(BigInteger(1000), BigInteger(7), q, r);
  EXPECT_EQ(q, BigInteger(142));
  EXPECT_EQ(r, BigInteger(6));
}

// ---- Operations and rounding -------------------------------------------

TEST(ReferenceOperations, WideningIsExact) {
  EXPECT_EQ(FromUint64(1), PowerOfTwo(0));
  // All 64 bits are in use and the leading one weighs 2^63: the largest integer input still fits
  // without rounding.
  EXPECT_EQ(FromUint64(~std::uint64_t{0}), (Ext80{kBias + 63, ~std::uint64_t{0}}));
  // 2.5 is 1.25 * 2^1, and 1.25 is 1.01 in binary, so the significand starts with the bits 1010,
  // hex A.
  EXPECT_EQ(Widen(2.5), (Ext80{kBias + 1, 0xA000'0000'0000'0000u}));
  EXPECT_EQ(Widen(-0.0), (Ext80{0x8000, 0}));
  // The smallest subnormal double is a normal extended, 2^-1074.
  EXPECT_EQ(Widen(std::numeric_limits<double>::denorm_min()), PowerOfTwo(-1074));
  EXPECT_EQ(FromDoubleBits(Bits(std::numeric_limits<double>::infinity())), (Ext80{0x7FFF, kTopBit}));
}

TEST(ReferenceOperations, HalfWayGoesToTheEvenSignificand) {
  const Ext80 half = PowerOfTwo(-1);
  // Above 2^63 the last place is 1, so + 1/2 is exactly half way.
  const Ext80 odd = FromUint64(~std::uint64_t{0});             // ...FF
  const Ext80 even = FromUint64(~std::uint64_t{0} - 1);        // ...FE
  // Rounding up all ones carries out of the 64 bits, so the significand must come back as the top
  // bit alone with the exponent raised from 63 to 64.
  EXPECT_EQ(Add(odd, half).value, PowerOfTwo(64));             // up to the even 2^64
  EXPECT_EQ(Add(even, half).value, even);                      // stays even
  // Just past half way goes up, just below stays.
  EXPECT_EQ(Add(even, Ext80{kBias - 1, 0xC000'0000'0000'0000u}).value, odd);  // + 3/4
  EXPECT_EQ(Add(odd, PowerOfTwo(-2)).value, odd);
}

TEST(ReferenceOperations, ZeroSignsOfASum) {
  const Ext80 plus = FromUint64(0);
  const Ext80 minus{0x8000, 0};
  // Ext80 equality compares the stored bits, so +0 and -0 differ here, unlike in a floating-point
  // comparison.
  EXPECT_EQ(Add(plus, minus).value, plus);
  EXPECT_EQ(Add(minus, minus).value, minus);
  EXPECT_EQ(Add(Widen(3.0), Widen(-3.0)).value, plus);
}

TEST(ReferenceOperations, OneTenthIsTheNearestExtended) {
  const Rounded tenth = Div(FromUint64(1), FromUint64(10));
  EXPECT_FALSE(tenth.overflow);
  // 1/10 = 0.CCCC... in hex: 64 bits, the rest 0.CCC... > 1/2 rounds up.
  EXPECT_EQ(tenth.value, (Ext80{kBias - 4, 0xCCCC'CCCC'CCCC'CCCDu}));
  // The token's digits make 1 and its scale is 10^-1, which ScaleByPowerOfTen performs as one
  // division by 10, so the bits equal those of the direct quotient.
  EXPECT_EQ(ValueOfToken("0.1").value, tenth.value);
  // The value is rounded twice, to 64 bits and then to 53, and for 0.1 that ends at the same
  // double as the literal.
  EXPECT_EQ(StoreDouble(tenth.value).bits, Bits(0.1));
}

TEST(ReferenceOperations, ExtendedRangeEnds) {
  // The exponent field 0x7FFE is the last finite one, as 0x7FFF holds the infinities and NaNs.
  const Ext80 largest{0x7FFE, ~std::uint64_t{0}};
  const Rounded doubled = Mul(largest, FromUint64(2));
  EXPECT_TRUE(doubled.overflow);
  EXPECT_EQ(doubled.value, (Ext80{0x7FFF, kTopBit}));
  EXPECT_FALSE(Mul(largest, FromUint64(1)).overflow);
  // Below 2^-16382 the results are denormals, down to 2^-16445; half of
  // that is a tie and goes to the even zero.
  EXPECT_EQ(Div(PowerOfTwo(-16382), FromUint64(2)).value, (Ext80{0, kTopBit >> 1}));
  // 2^-16382 / 2^63 is 2^-16445, one unit of the last denormal place. Field 0 has the same weight
  // as field 1, only without the integer bit.
  EXPECT_EQ(Div(PowerOfTwo(-16382), PowerOfTwo(63)).value, (Ext80{0, 1}));
  EXPECT_EQ(Div(PowerOfTwo(-16382), PowerOfTwo(64)).value, FromUint64(0));
  EXPECT_EQ(Mul(Ext80{0, 3}, PowerOfTwo(-1)).value, (Ext80{0, 2}));  // 1.5 ulp: tie, to even
  // A denormal that rounds up to the smallest normal.
  EXPECT_EQ(Add(Ext80{0, ~std::uint64_t{0} >> 1}, Ext80{0, 1}).value, (Ext80{1, kTopBit}));
}

// ---- Store to double ----------------------------------------------------

struct StoreCase {
  // Becomes part of the test's name, so it must be unique in its table and made of letters, digits
  // and underscores, as GoogleTest requires.
  const char* name;
  const char* token;
  bool overflow;
  // Compared only when overflow is false; in the overflow rows it has no effect.
  std::uint64_t bits;
};
// GoogleTest finds this overload through the namespace of the case type and prints the name
// instead of the raw bytes of the struct.
void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }


class ReferenceStore : public testing::TestWithParam<StoreCase> {};

TEST_P(ReferenceStore, RoundsToDoubleOrOverflows) {
  const StoreCase& c = GetParam();
  const TokenValue t = ValueOfToken(c.token);
  ASSERT_TRUE(t.isNumber);
  // The table's overflow flag is about the store alone, so an overflow already raised by the
  // scaling has to stop the test here.
  ASSERT_FALSE(t.overflow);
  const StoredDouble s = StoreDouble(t.value);
  EXPECT_EQ(s.overflow, c.overflow);
  if (!c.overflow) {
    EXPECT_EQ(s.bits, c.bits);
  }
}

// The threshold is about 1.79769313486231581e308, between the first two tokens. The smallest
// subnormal is about 4.94e-324, so 4e-324 is 0.81 of it and rounds to 1, while 2e-324 is 0.40 and
// rounds to 0. The scaling limit turns 1e5120 into an infinity without a flag, and storing an
// infinity is no overflow.
INSTANTIATE_TEST_SUITE_P(
    ReferenceTokens, ReferenceStore,
    testing::Values(
        StoreCase{"LargestDouble", "1.7976931348623157e308", false, 0x7FEF'FFFF'FFFF'FFFFu},
        StoreCase{"PastTheThreshold", "1.7976931348623159e308", true, 0},
        StoreCase{"NegativeAlsoOverflows", "-1e309", true, 0},
        StoreCase{"ExtendedButNotDouble", "1e4932", true, 0},
        StoreCase{"BelowHalfTheSubnormalIsZero", "1e-400", false, 0},
        StoreCase{"NegativeTinyKeepsItsSign", "-1e-400", false, 0x8000'0000'0000'0000u},
        StoreCase{"SmallestSubnormal", "4e-324", false, 1},
        StoreCase{"BelowHalfOfIt", "2e-324", false, 0},
        StoreCase{"SmallestNormal", "2.2250738585072014e-308", false, 0x0010'0000'0000'0000u},
        StoreCase{"PlusInfinity", "1e5120", false, 0x7FF0'0000'0000'0000u},
        StoreCase{"MinusInfinity", "-1e5120", false, 0xFFF0'0000'0000'0000u}),
    [](const testing::TestParamInfo<StoreCase>& p) { return std::string(p.param.name); });

TEST(ReferenceStoreThreshold, OverflowStartsAt2To1024Less2To970) {
  // 2^1024 - 2^970 = (2^54 - 1) * 2^970: 54 one bits, the leading one at 2^1023.
  const Ext80 threshold{kBias + 1023, (~std::uint64_t{0} >> 10) << 10};
  // One unit in the extended's last place, here 2^(1023 - 63) = 2^960, is the smallest possible
  // step below the threshold.
  const Ext80 below{threshold.signExp, threshold.sig - 1};
  // The threshold is half way between the largest double, whose significand is odd, and 2^1024.
  // The tie goes to the even side, which is out of range.
  EXPECT_TRUE(StoreDouble(threshold).overflow);
  EXPECT_TRUE(StoreDouble({static_cast<std::uint16_t>(threshold.signExp | 0x8000), threshold.sig}).overflow);
  EXPECT_FALSE(StoreDouble(below).overflow);
  EXPECT_EQ(StoreDouble(below).bits, Bits(std::numeric_limits<double>::max()));
}

TEST(ReferenceStoreThreshold, DoubleRoundingIsKept) {
  // 1 + (2^-53 + 2^-105): the extended sum is 1 + 2^-53 exactly half way
  // for a double, and goes to the even 1; one rounding would give 1 + 2^-52.
  const double small = 0x1.0000000000001p-53;
  const Rounded sum = Add(Widen(1.0), Widen(small));
  // Bit 63 weighs 1 here, so kTopBit >> 53, which is bit 10, weighs 2^-53. The 2^-105 is far below
  // the last place, 2^-63, and leaves no trace.
  EXPECT_EQ(sum.value, (Ext80{kBias, kTopBit | (kTopBit >> 53)}));
  EXPECT_EQ(StoreDouble(sum.value).bits, Bits(1.0));
}

TEST(ReferenceStoreThreshold, SubnormalsTieToEven) {
  // In steps of 2^-1074: 1/2 goes to the even 0, 3/2 to 2, 5/2 to 2, and
  // 3/4 to 1.
  EXPECT_EQ(StoreDouble(PowerOfTwo(-1075)).bits, 0u);
  // The significand 0xC000... is 1.5 and 0xA000... is 1.25, so these operands are 1.5, 2.5 (1.25 *
  // 2) and 0.75 (1.5 / 2) steps.
  EXPECT_EQ(StoreDouble({kBias - 1074, 0xC000'0000'0000'0000u}).bits, 2u);
  EXPECT_EQ(StoreDouble({kBias - 1073, 0xA000'0000'0000'0000u}).bits, 2u);
  EXPECT_EQ(StoreDouble({kBias - 1075, 0xC000'0000'0000'0000u}).bits, 1u);
  // A quarter of a step rounds to zero but keeps the minus sign.
  EXPECT_EQ(StoreDouble({0x8000 | (kBias - 1076), kTopBit}).bits, 0x8000'0000'0000'0000u);
}

// ---- Power-of-ten entries -----------------------------------------------

TEST(ReferencePowersOfTen, EntriesUpTo10To27AreExact) {
  std::uint64_t five = 1;  // 5^n, as 10^n = 5^n * 2^n
  for (int n = 0; n <= 27; ++n) {
    SCOPED_TRACE(n);
    const Ext80 p = NearestPowerOfTen(n);
    // 5^n is odd, so dropping the trailing zero bits leaves exactly 5^n if the entry is exact.
    const int shift = std::countr_zero(p.sig);
    EXPECT_EQ(p.sig >> shift, five);
    // For n = 1 the significand is 0xA000..., shift is 61 and the exponent is 3: the odd part is
    // 5, and 3 - (63 - 61) = 1.
    EXPECT_EQ((p.signExp - kBias) - (63 - shift), n);  // the power of two
    // 5^27 has 63 bits and still fits. The last pass wraps the product, which is defined for
    // unsigned numbers, and nothing reads it afterwards.
    five *= 5;
  }
  // 5^28 has 66 bits: the entry must round.
  EXPECT_NE(std::countr_zero(NearestPowerOfTen(28).sig), 0);
}

TEST(ReferencePowersOfTen, ScalingLimits) {
  const Ext80 one = FromUint64(1);
  EXPECT_EQ(ScaleByPowerOfTen(one, 0).value, one);
  EXPECT_EQ(ScaleByPowerOfTen(one, 5120).value, (Ext80{0x7FFF, kTopBit}));
  // At 5120 and beyond the infinity is returned by rule before any multiplication, so no flag is
  // raised. From 4933 to 5119 the steps themselves leave the range and raise it.
  EXPECT_FALSE(ScaleByPowerOfTen(one, 5120).overflow);
  EXPECT_EQ(ScaleByPowerOfTen(one, -5120).value, FromUint64(0));
  EXPECT_TRUE(ScaleByPowerOfTen(one, 4933).overflow);
  EXPECT_FALSE(ScaleByPowerOfTen(one, 4932).overflow);
  // The three steps in order: 10^555 = 10^11 * 10^32 * 10^512, each rounded.
  const Ext80 stepwise = Mul(Mul(Mul(one, NearestPowerOfTen(11)).value, NearestPowerOfTen(32)).value,
                             NearestPowerOfTen(512)).value;
  EXPECT_EQ(ScaleByPowerOfTen(one, 555).value, stepwise);
  // A negative exponent divides by the same entries rather than multiplying by rounded
  // reciprocals, which could end in different last bits.
  const Ext80 down = Div(Div(Div(one, NearestPowerOfTen(11)).value, NearestPowerOfTen(32)).value,
                         NearestPowerOfTen(512)).value;
  EXPECT_EQ(ScaleByPowerOfTen(one, -555).value, down);
}

// ---- Exponent form ------------------------------------------------------

struct TextCase {
  const char* name;
  double value;
  const char* text;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }


class ReferenceExponentText : public testing::TestWithParam<TextCase> {};

TEST_P(ReferenceExponentText, Width23) {
  const TextCase& c = GetParam();
  // Width 23 gives 23 - 8 = 15 digits; the other 8 characters are the sign, the point, the E, the
  // exponent's sign and its four digits.
  const std::string text = ExponentText(Widen(c.value), 23);
  EXPECT_EQ(text, c.text);
  EXPECT_EQ(text.size(), 23u);
}

// In double this sum is 0.30000000000000004, whose final 4 is the 17th digit, so the 15-digit form
// shows a plain 3.
constexpr double kPointOnePlusPointTwo = 0.1 + 0.2;

// 9.999999999999999 has sixteen nines: the 16th rounds the 15 kept ones up, the carry runs out of
// the first digit, and the text becomes 1.00000000000000E+0001. 12.345678901234567 keeps
// 123456789012345, and the following 6 raises the last digit to 6. Infinities have no digits and
// are padded on the left to the full width.
INSTANTIATE_TEST_SUITE_P(
    ReferenceExamples, ReferenceExponentText,
    testing::Values(
        TextCase{"TwoAndAHalf", 2.5, " 2.50000000000000E+0000"},
        TextCase{"PlusZero", 0.0, " 0.00000000000000E+0000"},
        TextCase{"MinusZero", -0.0, "-0.00000000000000E+0000"},
        TextCase{"OneThird", 1.0 / 3.0, " 3.33333333333333E-0001"},
        TextCase{"PointOnePlusPointTwo", kPointOnePlusPointTwo, " 3.00000000000000E-0001"},
        TextCase{"TwelveAndAHalf", 12.5, " 1.25000000000000E+0001"},
        TextCase{"CarryIntoTheExponent", 9.999999999999999, " 1.00000000000000E+0001"},
        TextCase{"TenTo300", 1e300, " 1.00000000000000E+0300"},
        TextCase{"EighteenDigits", 123456789012345678.0, " 1.23456789012346E+0017"},
        TextCase{"SixteenthDigitRounds", 12.345678901234567, " 1.23456789012346E+0001"},
        TextCase{"LargestDouble", std::numeric_limits<double>::max(), " 1.79769313486232E+0308"},
        TextCase{"SmallestDenormal", std::numeric_limits<double>::denorm_min(), " 4.94065645841247E-0324"},
        TextCase{"MinusTwoAndAHalf", -2.5, "-2.50000000000000E+0000"},
        TextCase{"PlusInfinity", std::numeric_limits<double>::infinity(), "                   +Inf"},
        TextCase{"MinusInfinity", -std::numeric_limits<double>::infinity(), "                   -Inf"}),
    [](const testing::TestParamInfo<TextCase>& p) { return std::string(p.param.name); });

TEST(ReferenceExponentTextWidths, DigitsFollowTheWidthWithinTwoAndEighteen) {
  const Ext80 third = Div(FromUint64(1), FromUint64(3)).value;
  // The width is no upper bound: two digits and the 8 fixed characters make 10. In the same way
  // width 30 gives only 26 characters, without padding.
  EXPECT_EQ(ExponentText(third, 8), " 3.3E-0001");             // n clamped up to 2
  EXPECT_EQ(ExponentText(third, 12), " 3.333E-0001");
  EXPECT_EQ(ExponentText(third, 30), " 3.33333333333333333E-0001");  // n clamped to 18
  EXPECT_EQ(ExponentText(Widen(std::numeric_limits<double>::infinity()), 2), "+Inf");
}

TEST(ReferenceExponentTextWidths, ExtendedRangeEnds) {
  // The extended extremes keep four exponent digits.
  EXPECT_EQ(ExponentText(Ext80{0x7FFE, ~std::uint64_t{0}}, 23), " 1.18973149535723E+4932");
  EXPECT_EQ(ExponentText(Ext80{1, kTopBit}, 23), " 3.36210314311209E-4932");
}

// ---- Reading ------------------------------------------------------------

struct ReadCase {
  const char* name;
  const char* token;
  double value;  // as an extended: each of these is exact in a double
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }


class ReferenceTokenValue : public testing::TestWithParam<ReadCase> {};

TEST_P(ReferenceTokenValue, NumberAndValue) {
  const ReadCase& c = GetParam();
  const TokenValue t = ValueOfToken(c.token);
  EXPECT_TRUE(t.isNumber);
  // The grammar check and the conversion are separate entry points and have to agree on each
  // token.
  EXPECT_TRUE(IsNumber(c.token));
  EXPECT_FALSE(t.overflow);
  // A comparison of bits, so "-." must give -0 and "." must give +0.
  EXPECT_EQ(t.value, Widen(c.value));
}

// A token without mantissa digits, such as "." or "E5", is a number of value zero.
// ScaleByPowerOfTen gives infinity from 5120 on whatever the value, so a zero must not reach it
// for "0e5120" to read as 0. Exponents too long for 64 bits must still act as huge ones and not
// wrap round to small values.
INSTANTIATE_TEST_SUITE_P(
    ReferenceTokens, ReferenceTokenValue,
    testing::Values(ReadCase{"Five", "5", 5.0}, ReadCase{"PlusFive", "+5", 5.0},
                    ReadCase{"FivePoint", "5.", 5.0}, ReadCase{"MinusFive", "-5", -5.0},
                    ReadCase{"LeadingZeros", "00012.50", 12.5}, ReadCase{"ExponentPlus", "1E+05", 100000.0},
                    ReadCase{"ExponentLower", "1e+5", 100000.0}, ReadCase{"PointFive", ".5", 0.5},
                    ReadCase{"PointAlone", ".", 0.0}, ReadCase{"PlusPoint", "+.", 0.0},
                    ReadCase{"MinusPoint", "-.", -0.0}, ReadCase{"ExponentOnly", "E5", 0.0},
                    ReadCase{"MinusExponentOnly", "-E5", -0.0}, ReadCase{"PointExponent", ".e1", 0.0},
                    ReadCase{"ZeroHugeExponent", "0e5120", 0.0}, ReadCase{"ZeroHugerExponent", "0e99999999999", 0.0},
                    ReadCase{"TinyIsZero", "1e-5000", 0.0}, ReadCase{"TinierIsZero", "1e-99999999999", 0.0},
                    ReadCase{"HugeIsInfinity", "1e5120", std::numeric_limits<double>::infinity()},
                    ReadCase{"HugerIsInfinity", "1e99999999999", std::numeric_limits<double>::infinity()},
                    ReadCase{"MinusHugeIsMinusInfinity", "-1e5120", -std::numeric_limits<double>::infinity()},
                    ReadCase{"ExponentWithManyDigits", "25e-00000000000000000001", 2.5},
                    ReadCase{"ExponentPast64Bits", "1e99999999999999999999999999999",
                             std::numeric_limits<double>::infinity()},
                    ReadCase{"NegativeExponentPast64Bits", "7e-99999999999999999999999999999", 0.0}),
    [](const testing::TestParamInfo<ReadCase>& p) { return std::string(p.param.name); });

TEST(ReferenceTokenGrammar, NotNumbersKeepTheDigitsBeforeTheFailure) {
  struct Case { const char* token; std::uint64_t digits; };
  // The second member is the mantissa digits taken in before the bad byte. The point does not
  // restart them, so "1.2.3" gives 12, and exponent digits do not join them, so "1e5x" gives 1.
  const std::vector<Case> cases = {
      {"+", 0},    {"-", 0},     {"e", 0},     {"1e", 1},     {"1e+", 1},   {"1.2.3", 12},
      {"--5", 0},  {"+-5", 0},   {"1,5", 1},   {"$10", 0},    {"0x10", 0},  {"INF", 0},
      {"Inf", 0},  {"NAN", 0},   {"12x", 12},  {"1e5x", 1},   {"5e5e5", 5}, {"-12x", 12},
      {"1e999x", 1}, {"12\x80", 12}, {"\xC3\xA9", 0}, {"1.5E", 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    const TokenValue t = ValueOfToken(c.token);
    EXPECT_FALSE(t.isNumber);
    EXPECT_FALSE(IsNumber(c.token));
    EXPECT_FALSE(t.overflow);
    // FromUint64 gives a positive, unscaled value, so "-12x" has to leave plain 12 and "1.5E"
    // plain 15.
    EXPECT_EQ(t.value, FromUint64(c.digits));
  }
}

TEST(ReferenceTokenGrammar, RangeOfTheScaling) {
  const TokenValue fine = ValueOfToken("1e4932");
  EXPECT_FALSE(fine.overflow);
  EXPECT_EQ(ExponentText(fine.value, 23), " 1.00000000000000E+4932");
  // The largest finite extended is about 1.18973e4932, so 1.19e4932 is just past it. 9e5119 has
  // the last exponent that is still scaled rather than replaced by infinity.
  for (const char* token : {"1.19e4932", "1e4933", "9e5119", "1e5000", "-1e5000"}) {
    SCOPED_TRACE(token);
    EXPECT_TRUE(ValueOfToken(token).isNumber);
    EXPECT_TRUE(ValueOfToken(token).overflow);
  }
  const TokenValue denormal = ValueOfToken("1e-4940");
  EXPECT_FALSE(denormal.overflow);
  EXPECT_EQ(denormal.value.signExp, 0);
  EXPECT_NE(denormal.value.sig, 0u);
  // 10^-4940 is about 2^-16410.3, so 35 bits above 2^-16445.
  EXPECT_EQ(std::bit_width(denormal.value.sig), 35);
}

TEST(ReferenceTokenGrammar, DigitsAccumulateWithRoundingPast19) {
  // 64 bytes is the longest token that ValueOfToken is defined for.
  const std::string ones64(64, '1');
  const TokenValue t = ValueOfToken(ones64);
  EXPECT_TRUE(t.isNumber);
  EXPECT_EQ(ExponentText(t.value, 23), " 1.11111111111111E+0063");
  // Up to 19 digits the accumulation is exact.
  EXPECT_EQ(ValueOfToken("9999999999999999999").value, FromUint64(9'999'999'999'999'999'999u));
  // v*10 + d for the 20th digit: both steps round.
  Ext80 v = FromUint64(1'844'674'407'370'955'161u);
  // The product is 2^64 - 6 and adding 7 gives 2^64 + 1. Above 2^64 the neighbours are 2 apart, so
  // this is a tie and goes to the even 2^64.
  v = Add(Mul(v, FromUint64(10)).value, FromUint64(7)).value;
  EXPECT_EQ(ValueOfToken("18446744073709551617").value, v);
}

// ---- Dialogue -----------------------------------------------------------

constexpr std::string_view kPrompt = "Zadej hodnoty _ ukonci zapornym.\r\n";

// The mean and the count follow their labels without a space. A blank in front of the number
// belongs to the mean's own text, so callers pass it with its padding.
std::string Report(std::string_view mean, std::string_view count) {
  return std::string(kPrompt) + "Prumer je:" + std::string(mean) + "Poc hodnot:" + std::string(count) + "\r\n";
}

struct DialogueCase {
  const char* name;
  std::string input;
  Dialogue::Ending ending;
  Dialogue::OverflowPlace place;
  std::string mean;  // the mean's text of a normal run
  // Checked for failed runs too, where it is the number of values counted before the failure.
  std::int64_t count;
};
void PrintTo(const DialogueCase& c, std::ostream* os) { *os << c.name; }


class ReferenceDialogue : public testing::TestWithParam<DialogueCase> {};

TEST_P(ReferenceDialogue, OutputAndExit) {
  const DialogueCase& c = GetParam();
  const Dialogue d = RunDialogue(c.input);
  EXPECT_EQ(d.ending, c.ending);
  EXPECT_EQ(d.place, c.place);
  if (c.ending == Dialogue::Ending::Normal) {
    EXPECT_EQ(d.exitCode, 0);
    EXPECT_EQ(d.out, Report(c.mean, std::to_string(c.count)));
  } else {
    EXPECT_EQ(d.exitCode, 1);
    // A fatal run leaves only the prompt on standard output; the ending and the place tell what
    // went wrong.
    EXPECT_EQ(d.out, kPrompt);
  }
  EXPECT_EQ(d.count, c.count);
}

using E = Dialogue::Ending;
using P = Dialogue::OverflowPlace;
// 19 blanks and 4 letters fill the 23 characters of the exponent form.
const std::string kInfText = std::string(19, ' ') + "+Inf";

// 1e308 + 8e307 is 1.8e308, past the double range, and the count stays 1 because the failing value
// is not counted. "-1e309" overflows in the store before its sign can end the run. "-1e-400" is
// stored as -0, which is not below zero, so it counts, while "-5e-324" survives the store and ends
// the input. The literals with byte 26 are split because a hex escape would otherwise take the
// following 5 as one of its digits.
INSTANTIATE_TEST_SUITE_P(
    ReferenceExamples, ReferenceDialogue,
    testing::Values(
        DialogueCase{"OneToFour", "1\n2\n3\n4\n-1\n\n", E::Normal, P::None, " 2.50000000000000E+0000", 4},
        DialogueCase{"OneToFourCrLf", "1\r\n2\r\n3\r\n4\r\n-1\r\n", E::Normal, P::None, " 2.50000000000000E+0000", 4},
        DialogueCase{"LargeButFinite", "1e308\n7e307\n-1\n", E::Normal, P::None, " 8.50000000000000E+0307", 2},
        DialogueCase{"SumOverflows", "1e308\n8e307\n-1\n", E::Overflow, P::StoreOfSum, "", 1},
        DialogueCase{"NegativeOverflowsFirst", "-1e309\n", E::Overflow, P::StoreOfValue, "", 0},
        DialogueCase{"ValueOverflows", "1\n1e309\n", E::Overflow, P::StoreOfValue, "", 1},
        DialogueCase{"ExtendedValueOverflows", "1e4932\n", E::Overflow, P::StoreOfValue, "", 0},
        DialogueCase{"ReadOverflows", "1.19e4932\n", E::Overflow, P::InRead, "", 0},
        DialogueCase{"ReadOverflowsPast5000", "1e5000\n", E::Overflow, P::InRead, "", 0},
        DialogueCase{"HalfSubnormalMeanIsZero", "5e-324\n0\n-1\n", E::Normal, P::None, " 0.00000000000000E+0000", 2},
        DialogueCase{"Infinity", "1e5120\n-1\n", E::Normal, P::None, kInfText, 1},
        DialogueCase{"InfinityStays", "1e5120\n5\n-1\n", E::Normal, P::None, kInfText, 2},
        DialogueCase{"MinusInfinityEnds", "-1e5120\n", E::Normal, P::None, " 0.00000000000000E+0000", 0},
        DialogueCase{"NegativeFirst", "-1\n\n", E::Normal, P::None, " 0.00000000000000E+0000", 0},
        DialogueCase{"OnlyTheFirstToken", "3 -1 7\n-1\n", E::Normal, P::None, " 3.00000000000000E+0000", 1},
        DialogueCase{"TinyNegativeIsZero", "-1e-400\n-1\n", E::Normal, P::None, " 0.00000000000000E+0000", 1},
        DialogueCase{"SmallestNegativeEnds", "-5e-324\n", E::Normal, P::None, " 0.00000000000000E+0000", 0},
        DialogueCase{"MinusZeroCounts", "-0\n4\n-1\n", E::Normal, P::None, " 2.00000000000000E+0000", 2},
        DialogueCase{"ZerosCount", "0\n0\n-1\n", E::Normal, P::None, " 0.00000000000000E+0000", 2},
        DialogueCase{"Letters", "abc\n", E::InvalidInput, P::None, "", 0},
        DialogueCase{"DecimalComma", "2\n1,5\n-1\n", E::InvalidInput, P::None, "", 1},
        DialogueCase{"HugeButInvalid", "1e999x\n", E::InvalidInput, P::None, "", 0},
        DialogueCase{"BlankLinesSkipped", "\n  \n\t\r\n4\n-1\n", E::Normal, P::None, " 4.00000000000000E+0000", 1},
        DialogueCase{"TabEndsAToken", "5\tx\n-1\n", E::Normal, P::None, " 5.00000000000000E+0000", 1},
        DialogueCase{"LoneCrIsNoLineEnd", "1\r2\n-1\n", E::Normal, P::None, " 1.00000000000000E+0000", 1},
        DialogueCase{"EndOfInputEnds", "4\n5\n", E::Normal, P::None, " 4.50000000000000E+0000", 2},
        DialogueCase{"EndWithoutLineEnd", "4\n5", E::Normal, P::None, " 4.50000000000000E+0000", 2},
        DialogueCase{"EmptyInput", "", E::Normal, P::None, " 0.00000000000000E+0000", 0},
        DialogueCase{"Byte26EndsInput", "4\n\x1a" "5\n-1\n", E::Normal, P::None, " 4.00000000000000E+0000", 1},
        DialogueCase{"Byte26InsideAToken", "12\x1a" "5\n-1\n", E::Normal, P::None, " 1.20000000000000E+0001", 1},
        DialogueCase{"SeventyOnesCutAt64", std::string(70, '1') + "\n-1\n", E::Normal, P::None,
                     " 1.11111111111111E+0063", 1},
        DialogueCase{"The65thByteIsDiscarded", std::string(64, '1') + "x\n-1\n", E::Normal, P::None,
                     " 1.11111111111111E+0063", 1},
        DialogueCase{"LongTokenOne", "6.5376867094501648715\n-1\n", E::Normal, P::None, " 6.53768670945017E+0000", 1},
        DialogueCase{"LongTokenTwo", "1.2345678901234567890\n-1\n", E::Normal, P::None, " 1.23456789012346E+0000", 1},
        DialogueCase{"LongTokenThree", "0.82718398292223151127824515100296603514038208431326452124749160\n-1\n",
                     E::Normal, P::None, " 8.27183982922231E-0001", 1}),
    [](const testing::TestParamInfo<DialogueCase>& p) { return std::string(p.param.name); });

TEST(ReferenceDialogueMean, IsTheDoubleQuotientOfTheStoredSum) {
  const Dialogue d = RunDialogue("5e-324\n0\n-1\n");
  EXPECT_EQ(d.meanBits, 0u);  // 2^-1074 / 2 = 2^-1075: a tie, to the even zero
  // The two zeros add nothing to the sum but raise the count to 3, so the mean is 1 / 3 rounded to
  // a double.
  const Dialogue third = RunDialogue("1\n0\n0\n-1\n");
  EXPECT_EQ(third.meanBits, Bits(1.0 / 3.0));
  // With nothing counted the mean is +0, not the NaN that 0 / 0 would give.
  const Dialogue none = RunDialogue("-1\n");
  EXPECT_EQ(none.meanBits, 0u);
}

}  // namespace
}  // namespace prumer::reference

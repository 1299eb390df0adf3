// The token grammar and the value of a token.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>
#include <string>

#include "number_text/text_to_real.h"
#include "numeric/extended.h"
#include "reference/reference.h"
#include "support/case_name.h"
#include "support/extended_bits.h"

namespace prumer {
namespace {

using testing::SameBits;

double AsDouble(Extended e) { return ToDouble(e).value; }

struct GrammarCase {
  // Also the source of the test's name, so a token may appear just once in the suite: gtest wants
  // unique names.
  std::string token;
  bool number;
};

void PrintTo(const GrammarCase& c, std::ostream* os) { *os << c.token; }

class GrammarTest : public ::testing::TestWithParam<GrammarCase> {};

TEST_P(GrammarTest, DecidesWhetherTheTokenIsANumber) {
  TextToRealResult r = TextToReal(GetParam().token);
  EXPECT_EQ(r.ok, GetParam().number) << GetParam().token;
  // Holds for refused tokens too; the largest exponent here, 999, is far inside the extended
  // range.
  EXPECT_FALSE(r.overflow);
}

// A point or an exponent with digits is enough without any mantissa digit, so "." and "E5" are
// numbers, while a bare sign or an exponent lacking digits is not.
INSTANTIATE_TEST_SUITE_P(
    Tokens, GrammarTest,
    ::testing::Values(GrammarCase{"5", true}, GrammarCase{"+5", true}, GrammarCase{"-5", true},
                      GrammarCase{"007", true}, GrammarCase{"5.", true}, GrammarCase{".5", true},
                      GrammarCase{"1.5", true}, GrammarCase{"1E5", true}, GrammarCase{"1e+5", true},
                      GrammarCase{"1.5e-3", true}, GrammarCase{".e1", true}, GrammarCase{".", true},
                      GrammarCase{"+.", true}, GrammarCase{"-.", true}, GrammarCase{"E5", true},
                      GrammarCase{"-E5", true}, GrammarCase{"+", false}, GrammarCase{"-", false},
                      GrammarCase{"e", false}, GrammarCase{"1e", false}, GrammarCase{"1e+", false},
                      GrammarCase{"1.2.3", false}, GrammarCase{"--5", false}, GrammarCase{"+-5", false},
                      GrammarCase{"1,5", false}, GrammarCase{"$10", false}, GrammarCase{"0x10", false},
                      GrammarCase{"INF", false}, GrammarCase{"Inf", false}, GrammarCase{"NAN", false},
                      GrammarCase{"12x", false}, GrammarCase{"1e5x", false}, GrammarCase{"5e5e5", false},
                      GrammarCase{"1e999x", false}, GrammarCase{"5\xC3\xA9", false},
                      GrammarCase{"\x80", false}, GrammarCase{"e-", false}),
    [](const auto& info) { return testing::SpellText(info.param.token); });

struct ValueCase {
  std::string token;
  double value;  // the result rounded to double; the sign of zero counts
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.token; }

class ValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueTest, GivesTheValue) {
  TextToRealResult r = TextToReal(GetParam().token);
  // Stops here for a refused token, whose value would be only its mantissa.
  ASSERT_TRUE(r.ok) << GetParam().token;
  double got = AsDouble(r.value);
  EXPECT_EQ(got, GetParam().value) << GetParam().token;
  // Needed beside the comparison above, because -0.0 == 0.0 holds.
  EXPECT_EQ(std::signbit(got), std::signbit(GetParam().value)) << GetParam().token;
}

const double kInf = std::numeric_limits<double>::infinity();

// A zero mantissa stays zero under any exponent, as in 0e5120. The smallest double is about
// 4.94e-324: 4e-324 lies above half of it and rounds up to it, 2e-324 lies below half and gives
// zero.
INSTANTIATE_TEST_SUITE_P(
    Tokens, ValueTest,
    ::testing::Values(ValueCase{"5", 5}, ValueCase{"+5", 5}, ValueCase{"5.", 5}, ValueCase{"00012.50", 12.5},
                      ValueCase{"1E+05", 100000}, ValueCase{".5", 0.5}, ValueCase{".", 0.0}, ValueCase{"-.", -0.0},
                      ValueCase{"E5", 0.0}, ValueCase{"-E5", -0.0}, ValueCase{"-5", -5}, ValueCase{"0.1", 0.1},
                      ValueCase{"1e5120", kInf}, ValueCase{"1e99999999999", kInf}, ValueCase{"-1e5120", -kInf},
                      ValueCase{"0e5120", 0.0}, ValueCase{"0e99999999999", 0.0}, ValueCase{"1e-5000", 0.0},
                      ValueCase{"1e-99999999999", 0.0}, ValueCase{"1.7976931348623157e308", 1.7976931348623157e308},
                      ValueCase{"4e-324", 4.9406564584124654e-324}, ValueCase{"2e-324", 0.0},
                      ValueCase{"1e-400", 0.0}, ValueCase{"-1e-400", -0.0},
                      ValueCase{"123456789012345678", 123456789012345678.0},
                      ValueCase{"18446744073709551615", 18446744073709551615.0}),
    [](const auto& info) { return testing::SpellText(info.param.token); });

TEST(TextToReal, OneTenthIsOneDivisionOfOneByTen) {
  TextToRealResult r = TextToReal("0.1");
  // 0.1 is 1.6 * 2^-4: the repeating C digits round up to a final D, and the exponent field is
  // 0x3FFF - 4.
  EXPECT_EQ(r.value.sig, 0xCCCCCCCCCCCCCCCDull);
  EXPECT_EQ(r.value.signExp, 0x3FFB);
}

TEST(TextToReal, SixtyFourDigitsAreAllConverted) {
  TextToRealResult r = TextToReal(std::string(64, '1'));
  ASSERT_TRUE(r.ok);
  // Each digit past the 19th rounds: the exact reference says to which bit.
  reference::TokenValue want = reference::ValueOfToken(std::string(64, '1'));
  // Compared in the extended format, since narrowing to 53 bits could hide a wrong low bit.
  EXPECT_EQ(r.value.sig, want.value.sig);
  EXPECT_EQ(r.value.signExp, want.value.signExp);
}

TEST(TextToReal, OnlyTheFirstSixtyFourBytesCountAsWhenReading) {
  const TextToRealResult ones = TextToReal(std::string(64, '1'));
  const TextToRealResult twos = TextToReal(std::string(64, '2'));
  const struct {
    std::string text;
    // Refers to ones or twos above, which outlive the table.
    const TextToRealResult& same;
  } cases[] = {
      {std::string(70, '1'), ones},
      {std::string(64, '1') + "e-99", ones},  // the exponent lies beyond the token
      {std::string(64, '2') + "x", twos},     // so does the letter that would make it no number
  };
  for (const auto& c : cases) {
    TextToRealResult r = TextToReal(c.text);
    EXPECT_TRUE(r.ok) << c.text;
    EXPECT_TRUE(SameBits(r.value, c.same.value)) << c.text;
  }
}

TEST(TextToReal, DigitsPastNineteenRoundAtEachStep) {
  // 20 nines: the accumulation becomes inexact at the 20th digit.
  TextToRealResult r = TextToReal("99999999999999999999");
  ASSERT_TRUE(r.ok);
  // At this size one unit of the significand is 8. Rounding after each step gets there as well:
  // nineteen nines times ten becomes 10^20 - 8, and adding 9 gives 10^20 + 1, which rounds to
  // 10^20.
  EXPECT_EQ(r.value.sig, 0xAD78EBC5AC620000ull);  // 10^20 - 1 rounded to 64 bits is 10^20
  EXPECT_EQ(r.value.signExp, 0x3FFF + 66);
}

TEST(TextToReal, NotANumberReturnsTheMantissaBeforeTheFailure) {
  EXPECT_EQ(AsDouble(TextToReal("12x").value), 12.0);
  // The sign, the point's scaling and the exponent are all left out, so the digits 1, 2, 5 read as
  // 125.
  EXPECT_EQ(AsDouble(TextToReal("-12.5e5x").value), 125.0);  // unsigned, unscaled
  EXPECT_EQ(AsDouble(TextToReal("1e999x").value), 1.0);
}

TEST(TextToReal, TheExtendedRangeDecidesOverflow) {
  TextToRealResult big = TextToReal("1e4932");
  EXPECT_TRUE(big.ok);
  EXPECT_FALSE(big.overflow);
  EXPECT_FALSE(IsInf(big.value));
  // The largest extended value is about 1.1897e4932, so 1.19e4932 is just past it. Such tokens are
  // still numbers: ok and overflow are both set.
  for (const char* token : {"1.19e4932", "1e4933", "9e5119", "1e5000", "-1e5000"}) {
    TextToRealResult r = TextToReal(token);
    EXPECT_TRUE(r.ok) << token;
    EXPECT_TRUE(r.overflow) << token;
  }
}

TEST(TextToReal, TinyExponentsGiveDenormalsOrZeroWithoutFault) {
  TextToRealResult r = TextToReal("1e-4940");
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(r.overflow);
  // The smallest normal extended value is about 3.4e-4932, so 1e-4940 has to be a denormal:
  // exponent field zero, significand not.
  EXPECT_EQ(ExponentField(r.value), 0);
  EXPECT_NE(r.value.sig, 0u);
}

}  // namespace
}  // namespace prumer

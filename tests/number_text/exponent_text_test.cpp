// The 23-character exponent form.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

#include "number_text/exponent_text.h"
#include "support/fake_platform.h"

namespace prumer {
namespace {

// Compares whole texts of the exponent form, since a wrong blank, sign or digit count would break
// the fixed width. A table of doubles, each widened by FromDouble, covers signs, rounding and
// infinities. Two extended values that no double can hold cover the longest exponents, and a last
// test sends values through WriteReal to the fake platform's standard output.
struct FormCase {
  const char* name;
  double value;
  std::string text;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of FormCase;
// failures then show the case's name.
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class ExponentFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(ExponentFormTest, WritesTheValue) {
  ExponentText t = RealToExponentText(FromDouble(GetParam().value));
  EXPECT_EQ(std::string(t.View()), GetParam().text);
  EXPECT_EQ(t.length, 23);
}

const double kInf = std::numeric_limits<double>::infinity();

// Finite forms carry 15 significant digits. 9.999999999999999 has 16 nines, so rounding carries
// through all of them and the exponent goes from 0 to 1. The names become parts of test names, so
// they must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Values, ExponentFormTest,
    ::testing::Values(FormCase{"TwoAndAHalf", 2.5, " 2.50000000000000E+0000"},
                      FormCase{"Zero", 0.0, " 0.00000000000000E+0000"},
                      FormCase{"NegativeZero", -0.0, "-0.00000000000000E+0000"},
                      FormCase{"OneThird", 1.0 / 3.0, " 3.33333333333333E-0001"},
                      FormCase{"PointOnePlusPointTwo", 0.1 + 0.2, " 3.00000000000000E-0001"},
                      FormCase{"TwelveAndAHalf", 12.5, " 1.25000000000000E+0001"},
                      FormCase{"JustBelowTenRoundsUp", 9.999999999999999, " 1.00000000000000E+0001"},
                      FormCase{"TenTo300", 1e300, " 1.00000000000000E+0300"},
                      FormCase{"EighteenDigits", 123456789012345678.0, " 1.23456789012346E+0017"},
                      FormCase{"SeventeenDigits", 12.345678901234567, " 1.23456789012346E+0001"},
                      FormCase{"LargestDouble", 1.7976931348623157e308, " 1.79769313486232E+0308"},
                      FormCase{"SmallestSubnormal", 4.9406564584124654e-324, " 4.94065645841247E-0324"},
                      FormCase{"SmallestNormal", 2.2250738585072014e-308, " 2.22507385850720E-0308"},
                      FormCase{"NegativeTwoAndAHalf", -2.5, "-2.50000000000000E+0000"},
                      FormCase{"One", 1.0, " 1.00000000000000E+0000"},
                      FormCase{"Fifteen", 15.0, " 1.50000000000000E+0001"},
                      FormCase{"EightAndAHalfTimesTenTo307", 8.5e307, " 8.50000000000000E+0307"},
                      FormCase{"Infinity", kInf, "                   +Inf"},
                      FormCase{"NegativeInfinity", -kInf, "                   -Inf"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExponentForm, ExtendedExtremesStayWithinFourExponentDigits) {
  // All 64 significand bits set under 0x7FFE, one below the exponent field of infinities and NaNs.
  Extended largest{0xFFFFFFFFFFFFFFFFull, 0x7FFE};
  EXPECT_EQ(std::string(RealToExponentText(largest).View()), " 1.18973149535723E+4932");
  // Only the lowest significand bit under exponent field 0, which is 2^-16445.
  Extended smallestDenormal{1, 0};
  EXPECT_EQ(std::string(RealToExponentText(smallestDenormal).View()), " 3.64519953188247E-4951");
}

TEST(WriteReal, GoesThroughAFieldOf23) {
  testing::FakePlatformScope fake;
  WriteReal(StdOut, FromDouble(kInf));
  WriteReal(StdOut, FromDouble(4.5));
  WriteOut(StdOut);
  // Nothing separates the two fields: 19 blanks and +Inf make 23 characters, and the next blank is
  // the sign place of 4.5.
  EXPECT_EQ(fake->Written(StdHandleId::Output), std::string(19, ' ') + "+Inf" + " 4.50000000000000E+0000");
}

}  // namespace
}  // namespace prumer

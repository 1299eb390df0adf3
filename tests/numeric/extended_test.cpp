// Known answers of the extended arithmetic: ties, carries, subnormals, the overflow threshold.
#include <gtest/gtest.h>

#include <ostream>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "numeric/extended.h"
#include "support/build_backend.h"
#include "support/extended_bits.h"
#include "support/run_floating_point.h"

namespace prumer {
namespace {

using testing::Add;
using testing::SameBits;

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

Extended Ext(std::uint64_t sig, int unbiasedExp, bool negative = false) {
  return {sig, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (unbiasedExp + kExtendedBias))};
}
double D(std::uint64_t bits) { return std::bit_cast<double>(bits); }

TEST(Extended, WideningIsExactIncludingSubnormalsAndSpecials) {
  EXPECT_TRUE(SameBits(FromDouble(1.0), Ext(kTop, 0)));
  EXPECT_TRUE(SameBits(FromDouble(-2.5), Ext(0xA000000000000000ull, 1, true)));
  EXPECT_TRUE(SameBits(FromDouble(D(1)), Ext(kTop, -1074)));  // smallest subnormal: a normal extended
  EXPECT_TRUE(SameBits(FromDouble(D(0x000FFFFFFFFFFFFFull)), Ext(0xFFFFFFFFFFFFF000ull, -1023)));
  EXPECT_TRUE(IsInf(FromDouble(std::numeric_limits<double>::infinity())));
  EXPECT_TRUE(SignBit(FromDouble(-0.0)) && IsZero(FromDouble(-0.0)));
  EXPECT_TRUE(SameBits(FromInt64(INT64_MIN), Ext(kTop, 63, true)));
  EXPECT_TRUE(SameBits(FromUint64(3), Ext(0xC000000000000000ull, 1)));
}

TEST(Extended, AdditionRoundsOnceToNearestEven) {
  Extended one = FromUint64(1);
  // 1 + 2^-64 is a tie between 1 and 1 + 2^-63: even wins.
  EXPECT_TRUE(SameBits(Add(one, Ext(kTop, -64)), one));
  // 1 + 3*2^-65 lies above the tie: rounds up.
  EXPECT_TRUE(SameBits(Add(one, Ext(0xC000000000000000ull, -64)), Ext(kTop | 1, 0)));
  // (1 + 2^-63) + 2^-64: tie, the odd significand rounds up.
  EXPECT_TRUE(SameBits(Add(Ext(kTop | 1, 0), Ext(kTop, -64)), Ext(kTop | 2, 0)));
  // The all-ones significand plus half an ulp carries into the exponent.
  EXPECT_TRUE(SameBits(Add(Ext(~0ull, 0), Ext(kTop, -64)), Ext(kTop, 1)));
  // Cancellation is exact, x - x is +0.
  Extended x = Ext(0x8000000000000001ull, 5);
  Extended zero = Add(x, Negate(x));
  EXPECT_TRUE(IsZero(zero) && !SignBit(zero));
  EXPECT_TRUE(SameBits(Add(Ext(kTop, 0), Negate(Ext(~0ull, -1))), Ext(kTop, -64)));
  // A far smaller operand only counts as sticky: 1 - 2^-200 rounds back to 1.
  EXPECT_TRUE(SameBits(Add(one, Negate(Ext(kTop, -200))), one));
}

TEST(Extended, MultiplicationAndDivisionRoundOnce) {
  Extended three = FromUint64(3);
  Extended third = Div(FromUint64(1), three);
  EXPECT_TRUE(SameBits(third, Ext(0xAAAAAAAAAAAAAAABull, -2)));
  EXPECT_TRUE(SameBits(Mul(third, three), FromUint64(1)));
  EXPECT_TRUE(SameBits(Div(FromUint64(1), FromUint64(10)), Ext(0xCCCCCCCCCCCCCCCDull, -4)));
  // (2^64 - 1)^2 / 2^64 rounds to 2^64 - 2.
  EXPECT_TRUE(SameBits(Mul(Ext(~0ull, 63), Ext(~0ull, -1)), Ext(~1ull, 63)));
}

TEST(Extended, RangeEdgesGiveInfinityAndDenormals) {
  Extended largest{~0ull, 0x7FFE};
  EXPECT_TRUE(IsInf(Mul(largest, FromUint64(2))));
  EXPECT_TRUE(IsInf(Add(largest, Ext(kTop, 16383 - 64))));  // half an ulp, odd significand: up
  EXPECT_TRUE(SameBits(Add(largest, Ext(kTop, 16383 - 65)), largest));
  Extended smallestNormal = Ext(kTop, -16382);
  Extended half = Div(smallestNormal, FromUint64(2));
  EXPECT_EQ(ExponentField(half), 0);
  EXPECT_EQ(half.sig, std::uint64_t{1} << 62);
  Extended tiny{1, 0};
  EXPECT_TRUE(IsZero(Div(tiny, FromUint64(2))));  // 2^-16446 ties to even: zero
  EXPECT_TRUE(SameBits(Div(tiny, Ext(0xC000000000000000ull, 0)), tiny));  // 2/3 of it rounds up
  EXPECT_TRUE(SameBits(Mul(tiny, FromUint64(1) ), tiny));
  EXPECT_TRUE(SameBits(Add(tiny, tiny), Extended{2, 0}));
}

struct StoreCase {
  const char* name;
  Extended value;
  std::uint64_t bits;  // expected double
  bool overflow;
};

void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

class StoreTest : public ::testing::TestWithParam<StoreCase> {};

TEST_P(StoreTest, RoundsToDoubleOrOverflows) {
  DoubleStore r = ToDouble(GetParam().value);
  EXPECT_EQ(r.overflow, GetParam().overflow);
  if (!GetParam().overflow) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(r.value), GetParam().bits);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, StoreTest,
    ::testing::Values(
        StoreCase{"Largest", Ext(0xFFFFFFFFFFFFF800ull, 1023), 0x7FEFFFFFFFFFFFFFull, false},
        StoreCase{"JustBelowThreshold", Ext(0xFFFFFFFFFFFFFBFFull, 1023), 0x7FEFFFFFFFFFFFFFull, false},
        StoreCase{"Threshold", Ext(0xFFFFFFFFFFFFFC00ull, 1023), 0, true},
        StoreCase{"NegativeThreshold", Ext(0xFFFFFFFFFFFFFC00ull, 1023, true), 0, true},
        StoreCase{"TwoTo1024", Ext(kTop, 1024), 0, true},
        StoreCase{"Infinity", Extended{kTop, 0x7FFF}, 0x7FF0000000000000ull, false},
        StoreCase{"TieToEvenDown", Ext(kTop | 0x400, 0), 0x3FF0000000000000ull, false},
        StoreCase{"TieToEvenUp", Ext(kTop | 0xC00, 0), 0x3FF0000000000002ull, false},
        StoreCase{"SmallestSubnormal", Ext(kTop, -1074), 1, false},
        StoreCase{"HalfSmallestTiesToZero", Ext(kTop, -1075), 0, false},
        StoreCase{"AboveHalfSmallest", Ext(kTop | 1, -1075), 1, false},
        StoreCase{"NegativeTinyKeepsSign", Ext(kTop, -1100, true), 0x8000000000000000ull, false},
        StoreCase{"SubnormalCarriesToNormal", Ext(0xFFFFFFFFFFFFFFFFull, -1023), 0x0010000000000000ull, false},
        StoreCase{"ExtendedDenormal", Extended{1, 0}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Extended, DoubleRoundingIsKept) {
  // 1 + (2^-53 + 2^-105): the extended sum is 1 + 2^-53 exactly (a tie at
  // double precision), which then rounds to 1; one rounding would give 1 + 2^-52.
  Extended sum = Add(FromDouble(1.0), FromDouble(D(0x3CA0000000000001ull)));
  EXPECT_EQ(ToDouble(sum).value, 1.0);
}

TEST(Extended, AddingTwoDoublesRoundsTwiceAndOverflowsOnlyAtTheStore) {
  EXPECT_EQ(AddDoubles(1.0, D(0x3CA0000000000001ull)).value, 1.0);  // the same double rounding
  DoubleStore fits = AddDoubles(1e308, 7e307);
  EXPECT_FALSE(fits.overflow);
  EXPECT_EQ(fits.value, 1.7e308);
  EXPECT_TRUE(AddDoubles(1e308, 8e307).overflow);
  EXPECT_TRUE(AddDoubles(-1e308, -8e307).overflow);
  const double largest = D(0x7FEFFFFFFFFFFFFFull);
  EXPECT_TRUE(AddDoubles(largest, std::ldexp(1.0, 970)).overflow);  // lands exactly on 2^1024 - 2^970
  DoubleStore below = AddDoubles(largest, std::ldexp(1.0, 969));
  EXPECT_FALSE(below.overflow);
  EXPECT_EQ(below.value, largest);
  DoubleStore infinite = AddDoubles(std::numeric_limits<double>::infinity(), 5.0);
  EXPECT_FALSE(infinite.overflow);
  EXPECT_TRUE(std::isinf(infinite.value));
  EXPECT_EQ(std::bit_cast<std::uint64_t>(AddDoubles(-0.0, -0.0).value), 0x8000000000000000ull);
}

// Results as text, so that one table holds every operation. Exact() keeps
// every bit; AnyNaN() folds a NaN to "NaN" where the payload is the
// backend's own (a NaN operand passed on).
std::string Exact(Extended e) {
  char text[24];
  std::snprintf(text, sizeof text, "%04X:%016llX", e.signExp, static_cast<unsigned long long>(e.sig));
  return text;
}
std::string AnyNaN(Extended e) { return IsNaN(e) ? "NaN" : Exact(e); }
std::string AnyNaN(DoubleStore s) {
  // Looked at as an integer: on i686 loading a double into the FPU is an
  // operation of its own.
  std::uint64_t bits = std::bit_cast<std::uint64_t>(s.value);
  if (s.overflow) return "overflow";
  if ((bits & 0x7FF0000000000000ull) == 0x7FF0000000000000ull && (bits & 0xFFFFFFFFFFFFFull) != 0) return "NaN";
  char text[24];
  std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(bits));
  return text;
}

// Hides a constant from the optimiser, which would otherwise work some of
// these out while compiling, never running the operation under test.
template <class T>
[[gnu::always_inline]] inline T Opaque(T v) {
  asm volatile("" : "+m"(v));
  return v;
}

const Extended kInfinity{kTop, 0x7FFF};
const Extended kSignallingNaN{kTop | 1, 0x7FFF};
const double kDoubleInfinity = std::numeric_limits<double>::infinity();
const double kDoubleQuietNaN = D(0x7FF8000000000001ull);
const double kDoubleSignallingNaN = D(0x7FF0000000000001ull);

// Operands that once ended the run with a floating-point fault although the
// operations promise an infinity or a NaN.
struct FaultCase {
  const char* name;
  std::string (*outcome)();
  const char* expected;
  bool signallingDouble = false;  // a signalling NaN passed as a double
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class UnderTheRunControlWord : public ::testing::TestWithParam<FaultCase> {};

TEST_P(UnderTheRunControlWord, GivesTheIeeeResult) {
#if defined(__i386__)
  if (GetParam().signallingDouble) {
    GTEST_SKIP() << "on i686 the compiler copies doubles through the FPU, where loading a signalling NaN "
                    "is the invalid operation, before the operation under test runs";
  }
#endif
  std::string outcome;
  {
    testing::RunFloatingPoint run;
    outcome = GetParam().outcome();
  }
  EXPECT_EQ(outcome, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    OperandsThatFaulted, UnderTheRunControlWord,
    ::testing::Values(
        FaultCase{"ZeroTimesInfinity", [] { return Exact(Mul(Opaque(FromUint64(0)), Opaque(kInfinity))); },
                  "FFFF:C000000000000000"},
        FaultCase{"InfinityTimesNegativeZero",
                  [] { return Exact(Mul(Opaque(kInfinity), Opaque(Negate(FromUint64(0))))); },
                  "FFFF:C000000000000000"},
        FaultCase{"SignallingNaNTimesAnEighth",
                  [] { return AnyNaN(Mul(Opaque(kSignallingNaN), Opaque(Ext(kTop, -3)))); }, "NaN"},
        // 2^-2 / 2^-16445: every denormal once counted as 2^-16383.
        FaultCase{"QuarterOverSmallestDenormal",
                  [] { return Exact(Div(Opaque(Ext(kTop, -2)), Opaque(Extended{1, 0}))); },
                  "7FFF:8000000000000000"},
        FaultCase{"InfinityOverInfinity", [] { return Exact(Div(Opaque(kInfinity), Opaque(Negate(kInfinity)))); },
                  "FFFF:C000000000000000"},
        FaultCase{"OneOverSignallingNaN",
                  [] { return AnyNaN(Div(Opaque(FromUint64(1)), Opaque(kSignallingNaN))); }, "NaN"},
        FaultCase{"SignallingNaNIntoDouble", [] { return AnyNaN(ToDouble(Opaque(kSignallingNaN))); }, "NaN"},
        // Widening quietens the NaN and keeps its payload.
        FaultCase{"SignallingNaNDoubleWidened", [] { return Exact(FromDouble(Opaque(kDoubleSignallingNaN))); },
                  "7FFF:C000000000000800", true},
        FaultCase{"DoubleInfinityPlusNegativeInfinity",
                  [] { return AnyNaN(AddDoubles(Opaque(kDoubleInfinity), Opaque(-kDoubleInfinity))); }, "NaN"},
        FaultCase{"DoubleQuietNaNPlusOne", [] { return AnyNaN(AddDoubles(Opaque(kDoubleQuietNaN), Opaque(1.0))); },
                  "NaN"},
        FaultCase{"OnePlusDoubleSignallingNaN",
                  [] { return AnyNaN(AddDoubles(Opaque(1.0), Opaque(kDoubleSignallingNaN))); }, "NaN", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Extended, RoundToIntegerTiesToEven) {
  EXPECT_EQ(RoundToUint64(FromDouble(0.5)), 0u);
  EXPECT_EQ(RoundToUint64(FromDouble(0.75)), 1u);
  EXPECT_EQ(RoundToUint64(FromDouble(1.5)), 2u);
  EXPECT_EQ(RoundToUint64(FromDouble(2.5)), 2u);
  EXPECT_EQ(RoundToUint64(FromDouble(0.2)), 0u);
  EXPECT_EQ(RoundToUint64(FromUint64(1600000000000000000ull)), 1600000000000000000ull);
  EXPECT_EQ(RoundToUint64(Ext(~0ull, 63)), ~0ull);
}

}  // namespace
}  // namespace prumer

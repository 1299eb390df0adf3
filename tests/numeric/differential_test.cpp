// The two extended backends through their own entry points, bit for bit,
// under the run's control word: the x87 operations with their guards and
// masked paths (prumer::x87) against the software ones (prumer::soft). What
// must agree is in support/backends_agree.h.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <random>
#include <string>

#include "differential/agreement.h"
#include "numeric/soft/soft_extended.h"
#include "numeric/soft/wide_math.h"
#include "reference/reference.h"
#include "support/backends_agree.h"
#include "support/extended_bits.h"
#include "support/operand_source.h"
#include "support/run_floating_point.h"
#if defined(PRUMER_X87_ENTRY_POINTS)
#include "support/x87_entry_points.h"
#endif

namespace prumer {
namespace {

using testing::IsNormal;
using testing::NearTiePartner;
using testing::OperandSource;

#if defined(PRUMER_LONG_TESTS)
constexpr int kRounds = 40'000'000;
#else
constexpr int kRounds = 1'000'000;
#endif

TEST(WideMath, PortablePiecesAgreeWithTheFastOnes) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 200000; ++i) {
    std::uint64_t a = rng(), b = rng() | (i % 2 == 0 ? 0 : std::uint64_t{1} << 63);
    soft::U128 fast = soft::Mul64To128(a, b), portable = soft::Mul64To128Portable(a, b);
    ASSERT_EQ(fast.hi, portable.hi);
    ASSERT_EQ(fast.lo, portable.lo);
    std::uint64_t d = b | 1, hi = a % d;
    soft::QuotientRemainder q1 = soft::Div128By64(hi, a, d), q2 = soft::Div128By64Portable(hi, a, d);
    ASSERT_EQ(q1.quotient, q2.quotient);
    ASSERT_EQ(q1.remainder, q2.remainder);
    // Every count, the ends of the 64-bit halves and past 128 included, on
    // bits that sit right at and beside each count's edge.
    int count = i % 200;
    std::uint64_t sig = a & (~std::uint64_t{0} << (rng() % 64));
    std::uint64_t extra = i % 3 == 0 ? 0 : (rng() >> (rng() % 64)) << (rng() % 64);
    soft::U128 j1 = soft::ShiftRightJam(sig, extra, count), j2 = soft::ShiftRightJamPortable(sig, extra, count);
    ASSERT_EQ(j1.hi, j2.hi) << count;
    ASSERT_EQ(j1.lo, j2.lo) << count;
    soft::U128 k1 = soft::ShiftRightJam(sig, count), k2 = soft::ShiftRightJamPortable(sig, 0, count);
    ASSERT_EQ(k1.hi, k2.hi) << count;
    ASSERT_EQ(k1.lo, k2.lo) << count;
  }
}

// The software backend's product or quotient stored into a double in one
// pass gives the bits of its two steps, the operation and then the store:
// around the edges of the double range and far from them, with short
// significands whose exact results sit on the ties of either rounding.
TEST(SoftStores, ProductsAndQuotientsStoredAtOnceAsInTwoSteps) {
  std::mt19937_64 rng(1216);
  auto operand = [&] {
    std::uint64_t sig = rng() | (std::uint64_t{1} << 63);
    switch (rng() % 3) {
      case 0: sig &= ~std::uint64_t{0} << (rng() % 64); break;  // a short significand
      case 1: sig = (1 + rng() % 99999999) << 37; sig <<= std::countl_zero(sig); break;  // digits, as read
      default: break;
    }
    int exp = kExtendedBias + static_cast<int>(rng() % 1300) - 650;
    return Extended{sig, static_cast<std::uint16_t>((rng() % 2 != 0 ? 0x8000 : 0) | exp)};
  };
  auto same = [](DoubleStore x, DoubleStore y) {
    return x.overflow == y.overflow && (x.overflow || std::bit_cast<std::uint64_t>(x.value) ==
                                                          std::bit_cast<std::uint64_t>(y.value));
  };
  for (int i = 0; i < 1'000'000; ++i) {
    Extended a = operand(), b = operand(), c = b, d = b;
    c.sig = NearTiePartner(a.sig, false, rng);
    d.sig = NearTiePartner(a.sig, true, rng);
    ASSERT_TRUE(same(soft::MulToDouble(a, b), soft::ToDouble(soft::Mul(a, b)))) << i;
    ASSERT_TRUE(same(soft::DivToDouble(a, b), soft::ToDouble(soft::Div(a, b)))) << i;
    ASSERT_TRUE(same(soft::MulToDouble(a, c), soft::ToDouble(soft::Mul(a, c)))) << i << " near a tie";
    ASSERT_TRUE(same(soft::DivToDouble(a, d), soft::ToDouble(soft::Div(a, d)))) << i << " near a tie";
  }
}

// The software sum of two doubles has two paths: the processor's sum with
// its exact error, and the integers, which take the sums that come near a
// double's midpoint and, where the processor would round wider, all of them.
// Both against the exact reference: pairs at the edges of the first path
// (the error just at and around the bound that sends a sum to the
// integers, where rounding twice differs from once), then partners drawn
// to land near such midpoints.
TEST(SoftSums, BothPathsAgreeWithTheReference) {
  struct Case {
    double a, b;
  };
  const Case cases[] = {
      {1.0, 0x1p-53 + 0x1p-105},             // once: 1 + 2^-52; twice: 1
      {1.0 + 0x1p-52, 0x1p-53 - 0x1p-106},   // once: 1 + 2^-52; twice: the even 1 + 2^-51
      {1.0 + 0x1p-52, 0x1p-53 - 0x1p-64},    // half a 64-bit unit short: a tie, to the midpoint
      {1.0 + 0x1p-52, 0x1p-53 - 0x1p-63},    // a whole unit short, the bound u (1 - 2^-10) itself
      {1.0 + 0x1p-52, 0x1p-53 - 0x1p-62},    // below the bound: the processor's sum
      {1.0 + 0x1p-52, -0x1p-53 + 0x1p-106},  // the same from above the midpoint below
      {0x1p1023 * (2 - 0x1p-52), 0x1p970 - 0x1p917},  // rounds to the overflow threshold
      {0x1p1023 * (2 - 0x1p-52), 0x1p969},             // stays the largest double
      {0x1p-1022, 0x1p-1074},                 // tiny sums: the integers alone
      {0.1, 0.2},
      {1e308, 8e307},                          // overflow at the store
  };
  auto check = [](double a, double b) {
    reference::StoredDouble want = testing::WantSum(testing::BitsOf(a), testing::BitsOf(b));
    DoubleStore expected{std::bit_cast<double>(want.bits), want.overflow};
    for (DoubleStore got : {soft::AddDoubles(a, b), soft::AddDoublesInIntegers(a, b)}) {
      if (!testing::BackendsAgree(expected, got)) return testing::HexBits(testing::BitsOf(a)) + " + " + testing::HexBits(testing::BitsOf(b));
    }
    return std::string();
  };
  for (const Case& c : cases) {
    ASSERT_EQ(check(c.a, c.b), "");
    ASSERT_EQ(check(c.b, c.a), "");
    ASSERT_EQ(check(-c.a, -c.b), "");
  }
  OperandSource source(2024);
  std::mt19937_64 rng(2024);
  for (int i = 0; i < 300000; ++i) {
    double a = source.NextDouble();
    double b = source.Chance(8) ? source.NextDouble() : source.SumPartner(a);
    if (testing::IsNaNDouble(a) || testing::IsNaNDouble(b)) continue;
    ASSERT_EQ(check(a, b), "") << i;
  }
}

#if defined(PRUMER_X87_ENTRY_POINTS)

std::string Show(Extended e) {
  char text[24];
  std::snprintf(text, sizeof text, "%04X:%016llX", e.signExp, static_cast<unsigned long long>(e.sig));
  return text;
}
std::string Show(double d) {
  char text[24];
  std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(d)));
  return text;
}

using testing::BackendsAgree;
using testing::SameBits;

TEST(Differential, ArithmeticAgreesBitForBit) {
  OperandSource source(20261215);
  testing::RunFloatingPoint run;
  for (int i = 0; i < kRounds; ++i) {
    Extended a = source.Next();
    Extended b = source.Chance(4) ? source.TiePartner(a) : source.Next();
    bool nan = IsNaN(a) || IsNaN(b);
    auto operands = [&] { return Show(a) + ", " + Show(b); };
    ASSERT_TRUE(BackendsAgree(x87::Add(a, b), soft::Add(a, b), nan)) << "Add " << operands();
    ASSERT_TRUE(BackendsAgree(x87::Add(a, soft::Negate(b)), soft::Add(a, soft::Negate(b)), nan)) << "Add -" << operands();
    ASSERT_TRUE(BackendsAgree(x87::Mul(a, b), soft::Mul(a, b), nan)) << "Mul " << operands();
    ASSERT_TRUE(BackendsAgree(x87::Div(a, b), soft::Div(a, b), nan)) << "Div " << operands();
    ASSERT_TRUE(BackendsAgree(x87::Div(b, a), soft::Div(b, a), nan)) << "Div reversed " << operands();
  }
}

TEST(Differential, ProductsAndQuotientsStoredAtOnceAgreeBitForBit) {
  OperandSource source(1216);
  std::mt19937_64 ties(1216);
  testing::RunFloatingPoint run;
  for (int i = 0; i < kRounds; ++i) {
    Extended a = source.Next();
    Extended b = source.Chance(4) ? source.TiePartner(a) : source.Next();
    auto operands = [&] { return Show(a) + ", " + Show(b); };
    ASSERT_TRUE(BackendsAgree(x87::ToDouble(x87::Mul(a, b)), soft::MulToDouble(a, b))) << "Mul " << operands();
    ASSERT_TRUE(BackendsAgree(x87::ToDouble(x87::Div(a, b)), soft::DivToDouble(a, b))) << "Div " << operands();
    if (IsNormal(a)) {
      Extended c{NearTiePartner(a.sig, false, ties), static_cast<std::uint16_t>(kExtendedBias + ties() % 64 - 32)};
      Extended d{NearTiePartner(a.sig, true, ties), c.signExp};
      ASSERT_TRUE(BackendsAgree(x87::ToDouble(x87::Mul(a, c)), soft::MulToDouble(a, c))) << "Mul " << Show(a) << ", " << Show(c);
      ASSERT_TRUE(BackendsAgree(x87::ToDouble(x87::Div(a, d)), soft::DivToDouble(a, d))) << "Div " << Show(a) << ", " << Show(d);
    }
  }
}

TEST(Differential, StoresAndWideningsAgreeBitForBit) {
  OperandSource source(42);
  testing::RunFloatingPoint run;
  for (int i = 0; i < kRounds; ++i) {
    Extended a = source.Next();
    ASSERT_TRUE(BackendsAgree(x87::ToDouble(a), soft::ToDouble(a))) << "ToDouble " << Show(a);
    double d = source.NextDouble();
    ASSERT_TRUE(SameBits(x87::FromDouble(d), soft::FromDouble(d))) << "FromDouble " << Show(d);
  }
}

TEST(Differential, SumsOfDoublesAgreeBitForBit) {
  OperandSource source(77);
  testing::RunFloatingPoint run;
  for (int i = 0; i < kRounds; ++i) {
    double a = source.NextDouble();
    double b = source.Chance(2) ? source.SumPartner(a) : source.NextDouble();
    DoubleStore hard = x87::AddDoubles(a, b), steps = soft::AddDoubles(a, b);
    ASSERT_TRUE(BackendsAgree(hard, steps)) << "AddDoubles " << Show(a) << ", " << Show(b);
  }
}

#else

TEST(Differential, BackendsAgree) {
  GTEST_SKIP() << "the x87 backend is not this build's, so there is no second backend to compare: "
                  "the software one is held to known answers in extended_test.cpp";
}

#endif

}  // namespace
}  // namespace prumer

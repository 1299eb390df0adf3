// The software extended type against the processor's 80-bit arithmetic, bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <random>

#include "numeric/extended.h"
#include "numeric/soft/soft_extended.h"
#include "numeric/soft/wide_math.h"

namespace prumer {
namespace {

#if defined(PRUMER_LONG_TESTS)
constexpr int kRounds = 40'000'000;
#else
constexpr int kRounds = 1'000'000;
#endif

TEST(WideMath, PortableHalvesAgreeWithTheFastOnes) {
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
  }
}

#if defined(__i386__) || defined(__x86_64__)

static_assert(std::numeric_limits<long double>::digits == 64);

long double Native(Extended a) {
  long double r = 0;
  std::memcpy(&r, &a, 10);
  return r;
}
Extended FromNative(long double v) {
  Extended r;
  std::memcpy(&r, &v, 10);
  return r;
}

// Operands that find the edges: random bits, but also exponents at the
// ends of both ranges, significands of all ones or with long runs of zeros,
// and partners made to sit exactly on a rounding tie.
class OperandSource {
 public:
  explicit OperandSource(std::uint64_t seed) : rng_(seed) {}

  Extended Next() {
    std::uint64_t sig = Significand();
    int exp;
    switch (rng_() % 8) {
      case 0: exp = static_cast<int>(rng_() % 0x7FFF); break;
      case 1: exp = kExtendedBias + static_cast<int>(rng_() % 130) - 65; break;       // around 1
      case 2: exp = kExtendedBias + 1023 + static_cast<int>(rng_() % 6) - 3; break;  // double overflow
      case 3: exp = kExtendedBias - 1022 - static_cast<int>(rng_() % 70); break;     // double subnormals
      case 4: exp = 0x7FFE - static_cast<int>(rng_() % 70); break;                   // extended overflow
      case 5: exp = static_cast<int>(rng_() % 70); break;                            // extended denormals
      default: exp = kExtendedBias + static_cast<int>(rng_() % 4000) - 2000; break;
    }
    if (exp <= 0) {
      exp = 0;
      sig >>= rng_() % 64;  // a denormal, integer bit clear
      sig &= ~(std::uint64_t{1} << 63);
    } else {
      sig |= std::uint64_t{1} << 63;
    }
    Extended e{sig, static_cast<std::uint16_t>(exp | ((rng_() & 1) != 0 ? 0x8000 : 0))};
    if (rng_() % 64 == 0) e = Special();
    return e;
  }

  // A partner whose lowest set bit lands half an ulp below a: a + b then
  // sits on a tie (or near one), where rounding mistakes show.
  Extended TiePartner(Extended a) {
    int exp = ExponentField(a) - 64 - static_cast<int>(rng_() % 3);
    if (exp <= 0) return Next();
    std::uint64_t sig = (std::uint64_t{1} << 63) | (rng_() % 4 == 0 ? 0 : (rng_() & 0xFF));
    return {sig, static_cast<std::uint16_t>(exp | ((rng_() & 1) != 0 ? 0x8000 : 0))};
  }

  bool Chance(int in) { return rng_() % static_cast<std::uint64_t>(in) == 0; }

 private:
  std::uint64_t Significand() {
    switch (rng_() % 5) {
      case 0: return ~0ull << (rng_() % 12);
      case 1: return (rng_() >> (rng_() % 64)) << (rng_() % 64);
      case 2: return 0xFFFFFFFFFFFFF800ull | (rng_() & 0x7FF);  // near the double rounding boundary
      default: return rng_();
    }
  }
  Extended Special() {
    switch (rng_() % 3) {
      case 0: return {0, static_cast<std::uint16_t>((rng_() & 1) << 15)};
      case 1: return {std::uint64_t{1} << 63, static_cast<std::uint16_t>(0x7FFF | ((rng_() & 1) << 15))};
      default: return {std::uint64_t{1} << 63, static_cast<std::uint16_t>(0x3FFF)};
    }
  }
  std::mt19937_64 rng_;
};

bool BitsAgree(Extended soft, Extended hard) {
  if (IsNaN(soft) || IsNaN(hard)) return IsNaN(soft) && IsNaN(hard);
  return SameBits(soft, hard);
}

std::string Show(Extended e) {
  char text[40];
  std::snprintf(text, sizeof text, "%04X:%016llX", e.signExp, static_cast<unsigned long long>(e.sig));
  return text;
}

TEST(Differential, ArithmeticAgreesBitForBit) {
  OperandSource source(20261215);
  for (int i = 0; i < kRounds; ++i) {
    Extended a = source.Next();
    Extended b = source.Chance(4) ? source.TiePartner(a) : source.Next();
    long double x = Native(a), y = Native(b);
    ASSERT_TRUE(BitsAgree(soft::Add(a, b), FromNative(x + y))) << Show(a) << " + " << Show(b);
    ASSERT_TRUE(BitsAgree(soft::Add(a, Negate(b)), FromNative(x - y))) << Show(a) << " - " << Show(b);
    ASSERT_TRUE(BitsAgree(soft::Mul(a, b), FromNative(x * y))) << Show(a) << " * " << Show(b);
    ASSERT_TRUE(BitsAgree(soft::Div(a, b), FromNative(x / y))) << Show(a) << " / " << Show(b);
    ASSERT_EQ(soft::Less(a, b), x < y) << Show(a) << " < " << Show(b);
  }
}

TEST(Differential, StoresIntoDoubleAgreeBitForBit) {
  OperandSource source(42);
  std::mt19937_64 rng(43);
  for (int i = 0; i < kRounds; ++i) {
    Extended a = source.Next();
    long double x = Native(a);
    double hard = static_cast<double>(x);
    DoubleStore s = soft::ToDouble(a);
    bool hardOverflow = std::isinf(hard) && !std::isinf(x);
    ASSERT_EQ(s.overflow, hardOverflow) << Show(a);
    if (!s.overflow && !std::isnan(hard)) {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(s.value), std::bit_cast<std::uint64_t>(hard)) << Show(a);
    }
    double d = std::bit_cast<double>(rng());
    if (!std::isnan(d)) {
      ASSERT_TRUE(SameBits(soft::FromDouble(d), FromNative(static_cast<long double>(d))));
    }
  }
}

TEST(Differential, SumsOfDoublesAgreeWithTheSoftwareSteps) {
  std::mt19937_64 rng(77);
  auto nearLimit = [&rng] {
    // Doubles around the largest finite one, some ordinary ones, both signs.
    double d = rng() % 4 == 0 ? std::bit_cast<double>(rng()) : std::bit_cast<double>(0x7FE0000000000000ull | (rng() >> 12));
    return (rng() & 1) != 0 ? -d : d;
  };
  for (int i = 0; i < kRounds; ++i) {
    double a = nearLimit(), b = nearLimit();
    if (std::isnan(a) || std::isnan(b) || (std::isinf(a) && std::isinf(b))) continue;
    DoubleStore build = AddDoubles(a, b);
    DoubleStore steps = soft::ToDouble(soft::Add(soft::FromDouble(a), soft::FromDouble(b)));
    ASSERT_EQ(build.overflow, steps.overflow) << a << " + " << b;
    if (!build.overflow) {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(build.value), std::bit_cast<std::uint64_t>(steps.value)) << a << " + " << b;
    }
  }
}

#endif

}  // namespace
}  // namespace prumer

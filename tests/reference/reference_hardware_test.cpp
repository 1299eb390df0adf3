// The exact model against the processor's own 80-bit arithmetic, on a seeded
// random sample: two independent routes to the same bits. Only where long
// double is the x87 extended type; elsewhere the tests skip.
#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "reference/reference.h"

#if (defined(__i386__) || defined(__x86_64__)) && LDBL_MANT_DIG == 64
#define PRUMER_REFERENCE_HAVE_X87 1
#else
#define PRUMER_REFERENCE_HAVE_X87 0
#endif

namespace prumer::reference {
namespace {

#if PRUMER_REFERENCE_HAVE_X87

constexpr std::uint64_t kSeed = 0x5EED'2026'1215'0001u;
constexpr int kSamples = 4000;
constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
constexpr int kBias = 16383;

std::string Hex(Ext80 v) {
  char text[32];
  std::snprintf(text, sizeof text, "%04X:%016llX", v.signExp, static_cast<unsigned long long>(v.sig));
  return text;
}

// Random extended values whose exponents the caller steers, so that the
// results land across the range, in the denormals and past the top.
class Operands {
 public:
  explicit Operands(std::uint64_t seed) : rng_(seed) {}

  std::uint64_t Bits() { return rng_(); }
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Coin() { return (rng_() & 1) != 0; }

  // A significand with its top bit: mostly random, sometimes with long runs
  // of ones or zeros at the bottom, which make ties and carries likely.
  std::uint64_t Significand() {
    std::uint64_t s = rng_() | kTopBit;
    switch (Uniform(0, 5)) {
      case 0: s |= (std::uint64_t{1} << Uniform(0, 62)) - 1; break;
      case 1: s &= ~((std::uint64_t{1} << Uniform(0, 62)) - 1); break;
      default: break;
    }
    return s;
  }

  // A value with the given unbiased exponent; below the normal range it is
  // the denormal of about that size, and at least its smallest step.
  Ext80 WithExponent(int unbiased) {
    const auto sign = static_cast<std::uint16_t>(Coin() ? 0x8000 : 0);
    if (unbiased + kBias >= 1) return {static_cast<std::uint16_t>(sign | (unbiased + kBias)), Significand()};
    const int shift = 1 - kBias - unbiased;  // how far below 2^-16382
    const std::uint64_t sig = shift >= 64 ? 1 : std::max<std::uint64_t>(Significand() >> shift, 1);
    return {sign, sig};
  }

  // Mostly ordinary exponents; some at the ends of the range.
  int Exponent() {
    switch (Uniform(0, 3)) {
      case 0: return Uniform(-16382 - 70, -16382 + 70);
      case 1: return Uniform(16383 - 70, 16383);
      default: return Uniform(-16382 - 63, 16383);
    }
  }

  // The exponent a result should have: about the denormals, the top of the
  // range and just past it, or anywhere.
  int ResultExponent() {
    switch (Uniform(0, 3)) {
      case 0: return Uniform(-16445 - 3, -16382 + 3);
      case 1: return Uniform(16383 - 2, 16383 + 1);
      default: return Uniform(-16445, 16383);
    }
  }

 private:
  std::mt19937_64 rng_;
};

long double ToLongDouble(Ext80 v) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &v.sig, 8);
  std::memcpy(bytes + 8, &v.signExp, 2);
  long double x;
  std::memcpy(&x, bytes, sizeof x);
  return x;
}

Ext80 FromLongDouble(long double x) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &x, sizeof x);
  Ext80 v;
  std::memcpy(&v.sig, bytes, 8);
  std::memcpy(&v.signExp, bytes + 8, 2);
  return v;
}

// All faults masked, 64-bit significands, to nearest: a start-up may have
// left 53-bit precision, which would round every result differently.
class ExtendedControlWord {
 public:
  ExtendedControlWord() {
    asm volatile("fnstcw %0" : "=m"(saved_));
    const std::uint16_t extended = 0x037F;
    asm volatile("fldcw %0" : : "m"(extended));
  }
  ~ExtendedControlWord() { asm volatile("fldcw %0" : : "m"(saved_)); }
  ExtendedControlWord(const ExtendedControlWord&) = delete;
  ExtendedControlWord& operator=(const ExtendedControlWord&) = delete;

 private:
  std::uint16_t saved_ = 0;
};

enum class Op { Add, Mul, Div };

Ext80 OnTheProcessor(Op op, Ext80 a, Ext80 b) {
  const ExtendedControlWord control;
  volatile long double x = ToLongDouble(a);
  volatile long double y = ToLongDouble(b);
  volatile long double r = 0;
  switch (op) {
    case Op::Add: r = x + y; break;
    case Op::Mul: r = x * y; break;
    case Op::Div: r = x / y; break;
  }
  return FromLongDouble(r);
}

bool IsInfinite(Ext80 v) { return (v.signExp & 0x7FFF) == 0x7FFF && v.sig == kTopBit; }

// Operands for one sample of an operation: the result's exponent is picked
// first, and the second operand's exponent follows from it.
void PickOperands(Operands& g, Op op, Ext80& a, Ext80& b) {
  const int ea = g.Exponent();
  int eb = 0;
  switch (op) {
    case Op::Add:
      eb = g.Coin() ? ea + g.Uniform(-70, 70) : g.Exponent();
      break;
    case Op::Mul:
      eb = g.ResultExponent() - ea;
      break;
    case Op::Div:
      eb = ea - g.ResultExponent();
      break;
  }
  if (eb > 16383) eb = 16383;
  if (eb < -16382 - 63) eb = -16382 - 63;
  a = g.WithExponent(ea);
  b = g.WithExponent(eb);
}

void CompareOperation(Op op, const char* name) {
  SCOPED_TRACE(std::string(name) + ", seed " + std::to_string(kSeed));
  Operands g(kSeed ^ static_cast<std::uint64_t>(op));
  int failures = 0;
  int overflows = 0;
  int denormals = 0;
  for (int i = 0; i < kSamples && failures < 5; ++i) {
    Ext80 a;
    Ext80 b;
    PickOperands(g, op, a, b);
    const Rounded model = op == Op::Add ? Add(a, b) : op == Op::Mul ? Mul(a, b) : Div(a, b);
    const Ext80 hardware = OnTheProcessor(op, a, b);
    overflows += model.overflow ? 1 : 0;
    denormals += (model.value.signExp & 0x7FFF) == 0 && model.value.sig != 0 ? 1 : 0;
    if (model.value != hardware || model.overflow != IsInfinite(hardware)) {
      ++failures;
      ADD_FAILURE() << "sample " << i << ": " << Hex(a) << " and " << Hex(b) << " give " << Hex(model.value)
                    << (model.overflow ? " (overflow)" : "") << ", the processor " << Hex(hardware);
    }
  }
  // The sample must reach the ends of the range, or it proves little there.
  if (op != Op::Add) {
    EXPECT_GT(overflows, kSamples / 100);
    EXPECT_GT(denormals, kSamples / 100);
  }
}

#endif

#define PRUMER_SKIP_WITHOUT_X87() GTEST_SKIP() << "long double is not the x87 extended type here"

TEST(ReferenceHardware, AddMatchesTheProcessor) {
#if PRUMER_REFERENCE_HAVE_X87
  CompareOperation(Op::Add, "Add");
#else
  PRUMER_SKIP_WITHOUT_X87();
#endif
}
TEST(ReferenceHardware, MulMatchesTheProcessor) {
#if PRUMER_REFERENCE_HAVE_X87
  CompareOperation(Op::Mul, "Mul");
#else
  PRUMER_SKIP_WITHOUT_X87();
#endif
}
TEST(ReferenceHardware, DivMatchesTheProcessor) {
#if PRUMER_REFERENCE_HAVE_X87
  CompareOperation(Op::Div, "Div");
#else
  PRUMER_SKIP_WITHOUT_X87();
#endif
}

TEST(ReferenceHardware, StoreToDoubleMatchesTheProcessor) {
#if PRUMER_REFERENCE_HAVE_X87
  SCOPED_TRACE("seed " + std::to_string(kSeed));
  Operands g(kSeed ^ 0x57);
  int failures = 0;
  int overflows = 0;
  int subnormals = 0;
  for (int i = 0; i < kSamples && failures < 5; ++i) {
    // Around the double range: its top, its subnormals and below them.
    int e = 0;
    switch (g.Uniform(0, 3)) {
      case 0: e = g.Uniform(1020, 1026); break;
      case 1: e = g.Uniform(-1080, -1018); break;
      default: e = g.Uniform(-1100, 1030); break;
    }
    const Ext80 v = g.WithExponent(e);
    const StoredDouble model = StoreDouble(v);
    std::uint64_t hardware = 0;
    {
      const ExtendedControlWord control;
      volatile long double x = ToLongDouble(v);
      volatile double d = static_cast<double>(x);
      const double stored = d;
      std::memcpy(&hardware, &stored, sizeof hardware);
    }
    if (model.overflow) {
      // A fault for the program; with the fault masked the processor gives
      // an infinity, which is all there is to compare.
      ++overflows;
      if ((hardware << 1) != (std::uint64_t{0x7FF} << 53)) {
        ++failures;
        ADD_FAILURE() << "sample " << i << ": " << Hex(v) << " overflows in the model, not on the processor";
      }
      continue;
    }
    subnormals += (model.bits & 0x7FF0'0000'0000'0000u) == 0 && (model.bits << 1) != 0 ? 1 : 0;
    if (model.bits != hardware) {
      ++failures;
      ADD_FAILURE() << "sample " << i << ": " << Hex(v) << " stores as " << std::hex << model.bits
                    << ", on the processor " << hardware;
    }
  }
  EXPECT_GT(overflows, kSamples / 100);
  EXPECT_GT(subnormals, kSamples / 100);
#else
  PRUMER_SKIP_WITHOUT_X87();
#endif
}

TEST(ReferenceHardware, WideningAndPowersOfTenMatchTheProcessor) {
#if PRUMER_REFERENCE_HAVE_X87
  SCOPED_TRACE("seed " + std::to_string(kSeed));
  Operands g(kSeed ^ 0x5A);
  for (int i = 0; i < kSamples; ++i) {
    const std::uint64_t bits = g.Bits();
    if (((bits >> 52) & 0x7FF) == 0x7FF) continue;  // NaNs and infinities are not sampled
    double d;
    std::memcpy(&d, &bits, sizeof d);
    const volatile double source = d;
    const volatile long double wide = source;
    if (FromDoubleBits(bits) != FromLongDouble(wide)) {
      ADD_FAILURE() << "double " << std::hex << bits;
      break;
    }
  }
  // A long double literal is the nearest extended to its decimal value, as
  // each table entry is.
  EXPECT_EQ(NearestPowerOfTen(32), FromLongDouble(1e32L));
  EXPECT_EQ(NearestPowerOfTen(512), FromLongDouble(1e512L));
  EXPECT_EQ(NearestPowerOfTen(4608), FromLongDouble(1e4608L));
#else
  PRUMER_SKIP_WITHOUT_X87();
#endif
}

}  // namespace
}  // namespace prumer::reference

// The Extended API on the processor's own 80-bit type.
#include <cstring>
#include <limits>

#include "numeric/extended.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "the x87 backend needs a 64-bit-significand long double; configure with PRUMER_EXTENDED=soft");
#if !(defined(__i386__) || defined(__x86_64__))
#error "the x87 backend needs an x86 processor; configure with PRUMER_EXTENDED=soft"
#endif

namespace prumer {

namespace {

inline long double ToNative(Extended a) {
  long double r = 0;
  std::memcpy(&r, &a, 10);  // significand then sign/exponent: the x87 memory layout
  return r;
}
inline Extended FromNative(long double v) {
  Extended r;
  std::memcpy(&r, &v, 10);
  return r;
}

// The run keeps overflow unmasked, so a product or sum that could leave the
// range is computed with the masks set for that one instruction: it then
// gives an infinity like the software backend, and the caller decides.
template <class Op>
long double Masked(Op op) {
  std::uint16_t saved = 0;
  asm volatile("fnstcw %0" : "=m"(saved));
  std::uint16_t masked = static_cast<std::uint16_t>(saved | 0x3F);
  asm volatile("fldcw %0" : : "m"(masked));
  volatile long double r = op();
  asm volatile("fnclex\n\tfldcw %0" : : "m"(saved) : "memory");
  return r;
}

}  // namespace

Extended FromDouble(double d) { return FromNative(static_cast<long double>(d)); }

Extended Add(Extended a, Extended b) {
  if (BinaryExponent(a) < 16382 && BinaryExponent(b) < 16382) return FromNative(ToNative(a) + ToNative(b));
  volatile long double x = ToNative(a), y = ToNative(b);
  return FromNative(Masked([&] { return x + y; }));
}

Extended Mul(Extended a, Extended b) {
  // A product of magnitudes below 2^(ea+1) and 2^(eb+1) stays below 2^16383 when ea+eb < 16382.
  if (BinaryExponent(a) + BinaryExponent(b) < 16382 || IsZero(a) || IsZero(b)) {
    return FromNative(ToNative(a) * ToNative(b));
  }
  volatile long double x = ToNative(a), y = ToNative(b);
  return FromNative(Masked([&] { return x * y; }));
}

Extended Div(Extended a, Extended b) {
  if (BinaryExponent(a) - BinaryExponent(b) < 16382 && !IsZero(b)) return FromNative(ToNative(a) / ToNative(b));
  volatile long double x = ToNative(a), y = ToNative(b);
  return FromNative(Masked([&] { return x / y; }));
}

bool Less(Extended a, Extended b) { return ToNative(a) < ToNative(b); }

DoubleStore ToDouble(Extended a) {
  // Test the threshold first: the store itself would trap under the run's
  // control word. 2^1024 - 2^970 is 2^1023 times the significand 0xFFFFFFFFFFFFFC00.
  int e = ExponentField(a);
  if (e != kExtendedMaxExp && (e > kExtendedBias + 1023 || (e == kExtendedBias + 1023 && a.sig >= 0xFFFFFFFFFFFFFC00ull))) {
    return {0.0, true};
  }
  volatile double d = static_cast<double>(ToNative(a));
  return {d, false};
}

const char* ExtendedBackendName() { return "x87"; }

}  // namespace prumer

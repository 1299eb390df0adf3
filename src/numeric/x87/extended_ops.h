// The Extended operations on the processor's own 80-bit type, inline: they
// sit on the per-value path of the program.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

#include "numeric/extended_type.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "the x87 backend needs a 64-bit-significand long double; configure with PRUMER_EXTENDED=soft");
#if !(defined(__i386__) || defined(__x86_64__))
#error "the x87 backend needs an x86 processor; configure with PRUMER_EXTENDED=soft"
#endif

namespace prumer {

namespace detail {

// The same ten bytes seen both ways: significand then sign and exponent is
// the x87 memory layout. (Reading the other member of a union is defined by
// both compilers this backend supports.)
union Bits {
  long double native;
  Extended bits;
};
inline long double ToNative(Extended a) {
  Bits u;
  u.bits = a;
  return u.native;
}
inline Extended FromNative(long double v) {
  Bits u;
  u.native = v;
  return u.bits;
}

// The run leaves invalid operation, division by zero and overflow unmasked,
// yet these operations promise an infinity or a NaN for every operand, like
// the software backend, and leave the fault to the caller. An operation that
// could raise one of them goes through these, which mask every exception for
// that one instruction. (Encodings the processor rejects, unnormals and
// pseudo-infinities or pseudo-NaNs, are no operands: nothing makes them.)
[[gnu::cold]] Extended MaskedMul(Extended a, Extended b);
[[gnu::cold]] Extended MaskedDiv(Extended a, Extended b);
[[gnu::cold]] DoubleStore MaskedToDouble(Extended a);
// A double is tested before it is loaded: loading a signalling NaN is itself
// the invalid operation. (On i686 the compiler copies doubles through the
// FPU as it sees fit, before any test here, so a signalling NaN double is out
// of reach there; the program makes none.)
[[gnu::cold]] Extended MaskedFromDouble(double d);
[[gnu::cold]] DoubleStore MaskedAddDoubles(double a, double b);

// 2^1024 - 2^970, that is (2 - 2^-53) x 2^1023: exact in 64 bits.
constexpr long double kDoubleOverflowThreshold = 0x1.fffffffffffff8p+1023L;

// Exponent fields 2^-8192 to below 2^8192, that is no zero, denormal,
// infinity or NaN: a sum, product or quotient of two such values is finite
// and at most the largest extended, so nothing can raise a fault. The range
// is 2^14 fields wide, so one unsigned compare tests both operands.
constexpr unsigned kMidRangeLow = kExtendedBias - 8192;
inline bool BothInMidRange(Extended a, Extended b) {
  unsigned ea = static_cast<unsigned>(ExponentField(a)) - kMidRangeLow;
  unsigned eb = static_cast<unsigned>(ExponentField(b)) - kMidRangeLow;
  return (ea | eb) < (1u << 14);
}

// An infinity or NaN double: exponent field all ones. (Read from memory,
// the x87 operand's place anyway: no move between register files.)
inline bool IsSpecialDouble(const double& d) {
  std::uint16_t top;
  std::memcpy(&top, reinterpret_cast<const unsigned char*>(&d) + 6, sizeof top);
  return (top & 0x7FF0) == 0x7FF0;
}

}  // namespace detail

inline Extended FromDouble(double d) {
  if (detail::IsSpecialDouble(d)) [[unlikely]] return detail::MaskedFromDouble(d);
  return detail::FromNative(static_cast<long double>(d));
}
// Exact: every 64-bit integer has a 64-bit significand. Loaded as a signed
// integer, a value of 2^63 or more comes out 2^64 too small; adding 2^64,
// or 0 for the others, is exact, and no branch stands between the integer
// and the steps that follow.
inline Extended FromUint64(std::uint64_t v) {
  static constexpr float kWrap[2] = {0.0f, 0x1p64f};
  return detail::FromNative(static_cast<long double>(static_cast<std::int64_t>(v)) + kWrap[v >> 63]);
}
// Exact, and with no step for the top bit: a narrow integer loads as it is.
inline Extended FromUint32(std::uint32_t v) { return detail::FromNative(static_cast<long double>(v)); }
// Only the sign bit changes, whatever the operand: no exception is possible.
inline Extended Negate(Extended a) { return detail::FromNative(-detail::ToNative(a)); }
// The choice is made on the processor's own value, so that a chain through
// it keeps that value in a register.
inline Extended NegateIf(Extended a, bool negate) {
  long double v = detail::ToNative(a);
  return detail::FromNative(negate ? -v : v);
}

inline Extended Mul(Extended a, Extended b) {
  if (!detail::BothInMidRange(a, b)) [[unlikely]] return detail::MaskedMul(a, b);
  return detail::FromNative(detail::ToNative(a) * detail::ToNative(b));
}

inline Extended Div(Extended a, Extended b) {
  if (!detail::BothInMidRange(a, b)) [[unlikely]] return detail::MaskedDiv(a, b);
  return detail::FromNative(detail::ToNative(a) / detail::ToNative(b));
}

// The caller knows these stay within the range, so the processor's own
// instruction runs without a guard, and a chain of them keeps its values in
// the processor's registers.
inline Extended AddInRange(Extended a, Extended b) {
  return detail::FromNative(detail::ToNative(a) + detail::ToNative(b));
}
inline Extended MulInRange(Extended a, Extended b) {
  return detail::FromNative(detail::ToNative(a) * detail::ToNative(b));
}
inline Extended DivInRange(Extended a, Extended b) {
  return detail::FromNative(detail::ToNative(a) / detail::ToNative(b));
}

namespace detail {
// The overflow threshold is tested before the store, which would trap under
// the run's control word. Comparisons are quiet ones: an infinity, and a
// quiet NaN, store as themselves; v must not be a signalling NaN, which no
// operation of the processor gives. Only a finite value at or past the threshold
// leaves the first test's usual outcome, which keeps the hot path at one
// comparison.
inline DoubleStore StoreNative(long double v) {
  long double magnitude = __builtin_fabsl(v);
  if (!__builtin_isless(magnitude, kDoubleOverflowThreshold)) [[unlikely]] {
    if (__builtin_isless(magnitude, std::numeric_limits<long double>::infinity())) return {0.0, true};
  }
  return {static_cast<double>(v), false};
}
}  // namespace detail

inline DoubleStore ToDouble(Extended a) {
  // The threshold is tested first: the store itself would trap under the
  // run's control word. 2^1024 - 2^970 is 2^1023 times 0xFFFFFFFFFFFFFC00.
  // Storing a signalling NaN is an invalid operation.
  int e = ExponentField(a);
  if (e >= kExtendedBias + 1023) [[unlikely]] {
    if (e == kExtendedMaxExp) return detail::MaskedToDouble(a);
    if (e > kExtendedBias + 1023 || a.sig >= 0xFFFFFFFFFFFFFC00ull) return {0.0, true};
  }
  return {static_cast<double>(detail::ToNative(a)), false};
}

// The caller knows that nothing here can be invalid or overflow: the step
// runs without a test.
inline double AddDoublesInRange(double a, double b) {
  return static_cast<double>(static_cast<long double>(a) + static_cast<long double>(b));
}

// The caller knows the result finite and below the threshold: nothing to
// test, and the value goes from the processor's register straight to the
// double.
inline double MulToDoubleInRange(Extended a, Extended b) {
  return static_cast<double>(detail::ToNative(a) * detail::ToNative(b));
}
inline double DivToDoubleInRange(Extended a, Extended b) {
  return static_cast<double>(detail::ToNative(a) / detail::ToNative(b));
}

// Two doubles widened, added in extended and rounded back: the sum of two
// finite doubles stays far inside the extended range, so only the store can
// overflow, and the whole step stays in the processor's registers. An
// infinity or NaN operand could make the sum invalid.
inline DoubleStore AddDoubles(double a, double b) {
  if (detail::IsSpecialDouble(a) || detail::IsSpecialDouble(b)) [[unlikely]] return detail::MaskedAddDoubles(a, b);
  return detail::StoreNative(static_cast<long double>(a) + static_cast<long double>(b));
}

}  // namespace prumer

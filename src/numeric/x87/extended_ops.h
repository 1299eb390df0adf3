// The Extended operations on the processor's own 80-bit type, inline: they
// sit on the per-value path of the program.
#pragma once

#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "the x87 backend needs a 64-bit-significand long double; configure with PRUMER_EXTENDED=soft");
#if !(defined(__i386__) || defined(__x86_64__))
#error "the x87 backend needs an x86 processor; configure with PRUMER_EXTENDED=soft"
#endif

namespace prumer {

// Which arithmetic the build uses, for messages and benchmarks.
constexpr const char* kExtendedBackendName = "x87";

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

// The run leaves overflow unmasked. An operation that could leave the range
// goes through these, which mask it for that one instruction, so it gives an
// infinity like the software backend and the caller decides.
[[gnu::cold]] Extended MaskedAdd(Extended a, Extended b);
[[gnu::cold]] Extended MaskedMul(Extended a, Extended b);
[[gnu::cold]] Extended MaskedDiv(Extended a, Extended b);

// 2^1024 - 2^970, that is (2 - 2^-53) x 2^1023: exact in 64 bits.
constexpr long double kDoubleOverflowThreshold = 0x1.fffffffffffff8p+1023L;

}  // namespace detail

inline Extended FromDouble(double d) { return detail::FromNative(static_cast<long double>(d)); }
// Exact: every 64-bit integer has a 64-bit significand.
inline Extended FromUint64(std::uint64_t v) { return detail::FromNative(static_cast<long double>(v)); }
// Only the sign bit changes, whatever the operand: no exception is possible.
inline Extended Negate(Extended a) { return detail::FromNative(-detail::ToNative(a)); }
// The choice is made on the processor's own value, so that a chain through
// it keeps that value in a register.
inline Extended NegateIf(Extended a, bool negate) {
  long double v = detail::ToNative(a);
  return detail::FromNative(negate ? -v : v);
}

// With both exponents below 16382 a sum stays below 2^16383, and a product or
// quotient with exponents adding up to less than 16382 below 2^16383 too.
inline Extended Add(Extended a, Extended b) {
  if (ExponentField(a) >= kExtendedBias + 16382 || ExponentField(b) >= kExtendedBias + 16382) {
    return detail::MaskedAdd(a, b);
  }
  return detail::FromNative(detail::ToNative(a) + detail::ToNative(b));
}

inline Extended Mul(Extended a, Extended b) {
  if (BinaryExponent(a) + BinaryExponent(b) >= 16382 && !IsZero(a) && !IsZero(b)) return detail::MaskedMul(a, b);
  return detail::FromNative(detail::ToNative(a) * detail::ToNative(b));
}

inline Extended Div(Extended a, Extended b) {
  if (BinaryExponent(a) - BinaryExponent(b) >= 16382 || IsZero(b)) return detail::MaskedDiv(a, b);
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
inline Extended MulOrDivInRange(Extended a, Extended b, bool divide) {
  long double x = detail::ToNative(a), y = detail::ToNative(b);
  return detail::FromNative(divide ? x / y : x * y);
}

inline bool Less(Extended a, Extended b) { return detail::ToNative(a) < detail::ToNative(b); }

namespace detail {
// The overflow threshold is tested before the store, which would trap under
// the run's control word. Comparisons are quiet ones: an infinity, and a
// NaN, store as themselves. Only a finite value at or past the threshold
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

inline DoubleStore ToDouble(Extended a) { return detail::StoreNative(detail::ToNative(a)); }

// Two doubles widened, added in extended and rounded back: the sum of two
// finite doubles stays far inside the extended range, so only the store can
// overflow, and the whole step stays in the processor's registers.
inline DoubleStore AddDoubles(double a, double b) {
  return detail::StoreNative(static_cast<long double>(a) + static_cast<long double>(b));
}

}  // namespace prumer

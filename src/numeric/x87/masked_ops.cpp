// The x87 backend's rare paths: operations that may leave the extended range
// or be invalid.
#include <cstdint>

#include "numeric/extended.h"

namespace prumer {

namespace detail {

namespace {

// Runs op with every exception masked, then drops the flags it raised and
// gives the caller's control word back. Operands and results pass through
// volatile memory inside op, which keeps the arithmetic between the two
// control word loads.
template <class Op>
auto Masked(Op op) {
  std::uint16_t saved = 0;
  asm volatile("fnstcw %0" : "=m"(saved));
  std::uint16_t masked = static_cast<std::uint16_t>(saved | 0x3F);
  asm volatile("fldcw %0" : : "m"(masked) : "memory");
  auto result = op();
  asm volatile("fnclex\n\tfldcw %0" : : "m"(saved) : "memory");
  return result;
}

template <class Op>
Extended MaskedBinary(Extended a, Extended b, Op op) {
  return FromNative(Masked([&] {
    volatile long double x = ToNative(a), y = ToNative(b);
    volatile long double r = op(x, y);
    return r;
  }));
}

}  // namespace

Extended MaskedMul(Extended a, Extended b) {
  return MaskedBinary(a, b, [](long double x, long double y) { return x * y; });
}
Extended MaskedDiv(Extended a, Extended b) {
  return MaskedBinary(a, b, [](long double x, long double y) { return x / y; });
}

// Only infinities and NaNs come here: neither overflows a double.
DoubleStore MaskedToDouble(Extended a) {
  double stored = Masked([a] {
    volatile long double x = ToNative(a);
    volatile double r = static_cast<double>(x);
    return r;
  });
  return {stored, false};
}

Extended MaskedFromDouble(double d) {
  return FromNative(Masked([d] {
    volatile double x = d;
    volatile long double r = static_cast<long double>(x);
    return r;
  }));
}

// An infinity or NaN operand: the sum is an infinity or a NaN, which no
// store overflows.
DoubleStore MaskedAddDoubles(double a, double b) {
  double stored = Masked([a, b] {
    volatile double x = a, y = b;
    volatile double r = static_cast<double>(static_cast<long double>(x) + static_cast<long double>(y));
    return r;
  });
  return {stored, false};
}

}  // namespace detail

}  // namespace prumer

// The x87 backend's rare paths: operations that may leave the extended range.
#include <cstdint>

#include "numeric/extended.h"

namespace prumer {

namespace detail {

namespace {

template <class Op>
Extended Masked(long double x, long double y, Op op) {
  std::uint16_t saved = 0;
  asm volatile("fnstcw %0" : "=m"(saved));
  std::uint16_t masked = static_cast<std::uint16_t>(saved | 0x3F);
  asm volatile("fldcw %0" : : "m"(masked));
  volatile long double vx = x, vy = y;
  volatile long double r = op(vx, vy);
  asm volatile("fnclex\n\tfldcw %0" : : "m"(saved) : "memory");
  return FromNative(r);
}

}  // namespace

Extended MaskedAdd(Extended a, Extended b) {
  return Masked(ToNative(a), ToNative(b), [](long double x, long double y) { return x + y; });
}
Extended MaskedMul(Extended a, Extended b) {
  return Masked(ToNative(a), ToNative(b), [](long double x, long double y) { return x * y; });
}
Extended MaskedDiv(Extended a, Extended b) {
  return Masked(ToNative(a), ToNative(b), [](long double x, long double y) { return x / y; });
}

}  // namespace detail

}  // namespace prumer

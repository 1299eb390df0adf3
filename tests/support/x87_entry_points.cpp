#include "support/x87_entry_points.h"

#include <cstdint>

#include "numeric/x87/extended_ops.h"

namespace prumer::x87 {

Extended FromDouble(double d) { return prumer::FromDouble(d); }

// Zeros and denormals are safe to add, so only the top of the range is
// tested: with both exponents below 16382 a sum is at most the largest
// extended. Any other sum may overflow or be invalid, which the run's
// control word leaves unmasked: it runs with every exception masked, and
// the flags it raised are dropped. Operands and result pass through
// volatile memory, which keeps the sum between the two control word loads.
Extended Add(Extended a, Extended b) {
  if (ExponentField(a) < kExtendedBias + 16382 && ExponentField(b) < kExtendedBias + 16382) return AddInRange(a, b);
  std::uint16_t saved = 0;
  asm volatile("fnstcw %0" : "=m"(saved));
  std::uint16_t masked = static_cast<std::uint16_t>(saved | 0x3F);
  asm volatile("fldcw %0" : : "m"(masked) : "memory");
  volatile long double x = detail::ToNative(a), y = detail::ToNative(b);
  volatile long double sum = x + y;
  Extended result = detail::FromNative(sum);
  asm volatile("fnclex\n\tfldcw %0" : : "m"(saved) : "memory");
  return result;
}

Extended Mul(Extended a, Extended b) { return prumer::Mul(a, b); }
Extended Div(Extended a, Extended b) { return prumer::Div(a, b); }
DoubleStore ToDouble(Extended a) { return prumer::ToDouble(a); }
DoubleStore AddDoubles(double a, double b) { return prumer::AddDoubles(a, b); }

}  // namespace prumer::x87

#include "number_text/scale_by_power_of_ten.h"

namespace prumer {

Scaled ScaleByPowerOfTen(Extended v, int exponent) {
  if (exponent == 0) return {v, false};
  if (exponent >= kScaleLimit) return {{0x8000000000000000ULL, 0x7FFF}, false};
  if (exponent <= -kScaleLimit) return {{0, 0}, false};
  // Operands are finite and the divisors at least 1, so an infinity can only
  // come from a product that left the range.
  if (exponent > 0) {
    auto mul = [](Extended a, Extended b) { return Mul(a, b); };
    Extended r = detail::TableSteps(v, exponent, mul, mul);
    return {r, IsInf(r)};
  }
  auto div = [](Extended a, Extended b) { return Div(a, b); };
  return {detail::TableSteps(v, -exponent, div, div), false};
}

}  // namespace prumer

#include "console/number_text/scale_by_power_of_ten.h"

namespace prumer {

namespace {

// The three table steps for m = |exponent| < 5120, in their fixed order,
// each a product (or each a quotient) rounded on its own.
template <class Step>
Extended InSteps(Extended v, int m, Step step) {
  v = step(v, PowersOfTenLow[m % 32]);
  if ((m / 32) % 16 != 0) v = step(v, PowersOfTenMid[(m / 32) % 16]);
  if (m / 512 != 0) v = step(v, PowersOfTenHigh[m / 512]);
  return v;
}

}  // namespace

Scaled detail::ScaleInSteps(Extended v, int exponent) {
  if (exponent >= kScaleLimit) return {{0x8000000000000000ULL, 0x7FFF}, false};
  if (exponent <= -kScaleLimit) return {{0, 0}, false};
  // Operands are finite and the divisors at least 1, so an infinity can only
  // come from a product that left the range.
  if (exponent > 0) {
    Extended r = InSteps(v, exponent, [](Extended a, Extended b) { return Mul(a, b); });
    return {r, IsInf(r)};
  }
  return {InSteps(v, -exponent, [](Extended a, Extended b) { return Div(a, b); }), false};
}

}  // namespace prumer

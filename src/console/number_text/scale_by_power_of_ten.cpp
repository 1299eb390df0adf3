#include "console/number_text/scale_by_power_of_ten.h"


namespace prumer {

Scaled detail::ScaleInSteps(Extended v, int exponent) {
  if (exponent >= kScaleLimit) return {{0x8000000000000000ULL, 0x7FFF}, false};
  if (exponent <= -kScaleLimit) return {{0, 0}, false};
  bool up = exponent > 0;
  int m = up ? exponent : -exponent;
  Extended (*op)(Extended, Extended) = up ? Mul : Div;
  const Extended* steps[3] = {&PowersOfTenLow[m % 32], nullptr, nullptr};
  if ((m / 32) % 16 != 0) steps[1] = &PowersOfTenMid[(m / 32) % 16];
  if (m / 512 != 0) steps[2] = &PowersOfTenHigh[m / 512];
  for (const Extended* step : steps) {
    if (step == nullptr) continue;
    v = op(v, *step);
  }
  // Operands are finite and the divisors at least 1, so an infinity can only
  // come from a product that left the range.
  return {v, up && IsInf(v)};
}

}  // namespace prumer

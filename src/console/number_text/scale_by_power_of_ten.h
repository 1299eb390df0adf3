// Multiplying by a power of ten with the three constant tables.
#pragma once

#include "console/number_text/powers_of_ten.h"
#include "numeric/extended.h"

namespace prumer {

// Decimal exponents this large in magnitude are not computed: +infinity or +0.
constexpr int kScaleLimit = 5120;

struct Scaled {
  Extended value;
  bool overflow;  // a product left the extended range
};

namespace detail {
Scaled ScaleInSteps(Extended v, int exponent);
}

// v >= 0. Three table steps, in this fixed order, each rounded. Below 10^32
// only the low table takes part: one step, done inline.
inline Scaled ScaleByPowerOfTen(Extended v, int exponent) {
  if (exponent == 0) return {v, false};
  if (exponent > 0 && exponent < 32) {
    Extended r = Mul(v, PowersOfTenLow[exponent]);
    return {r, IsInf(r)};
  }
  if (exponent < 0 && exponent > -32) return {Div(v, PowersOfTenLow[-exponent]), false};
  return detail::ScaleInSteps(v, exponent);
}

}  // namespace prumer

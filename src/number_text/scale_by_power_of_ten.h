// Multiplying by a power of ten with the three constant tables.
#pragma once

#include "number_text/powers_of_ten.h"
#include "numeric/extended.h"

namespace prumer {

// Decimal exponents this large in magnitude are not computed: +infinity or +0.
constexpr int kScaleLimit = 5120;

struct Scaled {
  Extended value;
  bool overflow;  // a product left the extended range
};

namespace detail {

// v times or divided by 10^m (0 <= m < 5120) in the table steps, in their
// fixed order, each rounded on its own: step makes the first ones, last
// the last one, so that a caller may round its result straight into a
// double. The first two steps are taken whatever m: one by 10^0 is exact
// and changes nothing, and below 10^512 no branch is left that the
// exponent's size could make miss.
template <class Step, class Last>
[[gnu::always_inline]] inline auto TableSteps(Extended v, int m, Step step, Last last) {
  v = step(v, PowersOfTenLow[m % 32]);
  if (m < 512) [[likely]]
    return last(v, PowersOfTenMid[m / 32]);
  v = step(v, PowersOfTenMid[m / 32 % 16]);
  return last(v, PowersOfTenHigh[m / 512]);
}

}  // namespace detail

// v >= 0. Three table steps, in this fixed order, each rounded.
Scaled ScaleByPowerOfTen(Extended v, int exponent);

}  // namespace prumer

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
// fixed order, each rounded on its own: step makes every step but the last,
// last makes the last one, so that a caller may round its result straight
// into a double. A step by 10^0 is left out where another one follows: it
// is exact.
template <class Step, class Last>
[[gnu::always_inline]] inline auto InTableSteps(Extended v, int m, Step step, Last last) {
  if (m < 32) return last(v, PowersOfTenLow[m]);
  if (m % 32 != 0) v = step(v, PowersOfTenLow[m % 32]);
  int mid = m / 32 % 16;
  int high = m / 512;
  if (high == 0) return last(v, PowersOfTenMid[mid]);
  if (mid != 0) v = step(v, PowersOfTenMid[mid]);
  return last(v, PowersOfTenHigh[high]);
}

}  // namespace detail

// v >= 0. Three table steps, in this fixed order, each rounded.
Scaled ScaleByPowerOfTen(Extended v, int exponent);

}  // namespace prumer

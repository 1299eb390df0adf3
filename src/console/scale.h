// Multiplying by a power of ten with the three constant tables.
#pragma once

#include "numeric/extended.h"

namespace prumer {

// Decimal exponents this large in magnitude are not computed: +infinity or +0.
constexpr int kScaleLimit = 5120;

struct Scaled {
  Extended value;
  bool overflow;  // a product left the extended range
};

// v >= 0. Three table steps, in this fixed order, each rounded.
Scaled ScaleByPowerOfTen(Extended v, int exponent);

}  // namespace prumer

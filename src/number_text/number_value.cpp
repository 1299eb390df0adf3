/*
 * Turns a number's parsed parts into its signed extended value.
 */
#include "number_text/number_value.h"

namespace prumer::detail {

Scaled ValueOf(const NumberParts& r) {
  Extended v = MantissaOf(r);
  Scaled scaled{v, false};
  // Zero skips scaling, so 0e9999 stays 0 instead of becoming infinity.
  if (!IsZero(v)) scaled = ScaleByPowerOfTen(v, r.exponent);
  return {NegateIf(scaled.value, r.negative), scaled.overflow};
}

}  // namespace prumer::detail

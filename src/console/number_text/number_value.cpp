/*
 * Scales the unsigned mantissa, then applies the sign.
 */
#include "console/number_text/number_value.h"

namespace prumer::detail {

NumberValue ValueOfInGeneral(std::uint64_t leading, const unsigned char* rest, const unsigned char* restEnd,
                             std::int32_t exponent, bool negative) {
  Extended v = MantissaOf(leading, rest, restEnd);
  Scaled scaled{v, false};
  // Zero must skip the scaling: an exponent of 5120 or more would turn it into infinity.
  if (!IsZero(v)) scaled = ScaleByPowerOfTen(v, exponent);
  return {NegateIf(scaled.value, negative), scaled.overflow};
}

}  // namespace prumer::detail

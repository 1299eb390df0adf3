// Widening a double to a software extended and rounding one into a double:
// the special values and the ends of the range (convert.h has the inline part).
#include "numeric/soft/convert.h"

#include <bit>
#include <limits>

#include "numeric/soft/unpack.h"
#include "numeric/soft/wide_math.h"

namespace prumer::soft {

Extended FromDoubleSpecial(double d) {
  std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
  bool sign = (bits >> 63) != 0;
  int exp = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t fraction = bits & 0xFFFFFFFFFFFFFull;
  if (exp == 0x7FF) {
    return fraction == 0 ? Infinity(sign) : Pack(sign, kExtendedMaxExp, kIntegerBit | (1ull << 62) | (fraction << 11));
  }
  if (exp == 0) {
    if (fraction == 0) return Zero(sign);
    // A subnormal double is a normal extended: normalise it.
    int shift = CountLeadingZeros(fraction);
    return Pack(sign, kExtendedBias - 1011 - shift, fraction << shift);
  }
  return Pack(sign, exp - 1023 + kExtendedBias, kIntegerBit | (fraction << 11));
}

DoubleStore ToDoubleGeneral(Extended a) {
  bool sign = SignBit(a);
  if (IsInf(a)) return {sign ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity(), false};
  if (IsNaN(a)) return {std::numeric_limits<double>::quiet_NaN(), false};
  if (IsZero(a)) return {sign ? -0.0 : 0.0, false};
  Unpacked u = UnpackNormalised(a);
  return RoundPackDouble(sign, u.exp, u.sig, 0);
}

}  // namespace prumer::soft

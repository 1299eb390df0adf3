// Software extended: widening from double, rounding into double, comparison.
#include <bit>
#include <limits>

#include "numeric/soft/soft_extended.h"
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
  return RoundPackDouble(sign, u.exp, u.sig);
}

bool Less(Extended a, Extended b) {
  if (IsNaN(a) || IsNaN(b)) return false;
  bool zeroA = IsZero(a), zeroB = IsZero(b);
  if (zeroA && zeroB) return false;  // -0 equals +0
  bool negativeA = SignBit(a) && !zeroA, negativeB = SignBit(b) && !zeroB;
  if (negativeA != negativeB) return negativeA;
  // Magnitudes order as (exponent field, significand): a denormal's field is
  // 0 and its significand below 2^63, below every normal.
  int expA = ExponentField(a), expB = ExponentField(b);
  bool magnitudeLess = expA != expB ? expA < expB : a.sig < b.sig;
  bool magnitudeEqual = expA == expB && a.sig == b.sig;
  return !magnitudeEqual && (negativeA ? !magnitudeLess : magnitudeLess);
}

}  // namespace prumer::soft

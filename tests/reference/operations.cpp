// The extended operations: each forms its exact result and rounds it once.
#include <cstddef>
#include <cstdint>

#include "reference/exact_value.h"
#include "reference/reference.h"

namespace prumer::reference {

Rounded Add(Ext80 a, Ext80 b) {
  if (IsNaN(a) || IsNaN(b)) return {Indefinite(), false};
  if (IsInfinity(a) || IsInfinity(b)) {
    if (IsInfinity(a) && IsInfinity(b) && IsNegative(a) != IsNegative(b)) return {Indefinite(), false};
    return {IsInfinity(a) ? a : b, false};
  }
  const ExactValue x = ExactOf(a);
  const ExactValue y = ExactOf(b);
  // Both on the finer of the two binary exponents, then a signed sum of the
  // integers.
  ExactValue sum;
  sum.exponent = x.exponent < y.exponent ? x.exponent : y.exponent;
  const BigInteger xs = x.numerator << static_cast<std::size_t>(x.exponent - sum.exponent);
  const BigInteger ys = y.numerator << static_cast<std::size_t>(y.exponent - sum.exponent);
  if (x.negative == y.negative) {
    sum.negative = x.negative;
    sum.numerator = xs + ys;
  } else if (xs >= ys) {
    sum.negative = x.negative;
    sum.numerator = xs - ys;
  } else {
    sum.negative = y.negative;
    sum.numerator = ys - xs;
  }
  // An exact zero is +0 when rounding to nearest, unless both were -0.
  if (sum.numerator.IsZero()) sum.negative = x.negative && y.negative;
  return RoundToExtended(sum);
}

Rounded Mul(Ext80 a, Ext80 b) {
  const bool negative = IsNegative(a) != IsNegative(b);
  if (IsNaN(a) || IsNaN(b)) return {Indefinite(), false};
  if (IsInfinity(a) || IsInfinity(b)) {
    if (IsZero(a) || IsZero(b)) return {Indefinite(), false};
    return {Infinity(negative), false};
  }
  const ExactValue x = ExactOf(a);
  const ExactValue y = ExactOf(b);
  ExactValue product;
  product.negative = negative;
  product.numerator = x.numerator * y.numerator;
  product.exponent = x.exponent + y.exponent;
  return RoundToExtended(product);
}

Rounded Div(Ext80 a, Ext80 b) {
  const bool negative = IsNegative(a) != IsNegative(b);
  if (IsNaN(a) || IsNaN(b) || IsZero(b)) return {Indefinite(), false};
  if (IsInfinity(a)) return {IsInfinity(b) ? Indefinite() : Infinity(negative), false};
  if (IsInfinity(b)) return {Zero(negative), false};
  const ExactValue x = ExactOf(a);
  const ExactValue y = ExactOf(b);
  ExactValue quotient;
  quotient.negative = negative;
  quotient.numerator = x.numerator;
  quotient.denominator = y.numerator;
  quotient.exponent = x.exponent - y.exponent;
  return RoundToExtended(quotient);
}

Ext80 FromUint64(std::uint64_t v) {
  ExactValue e;
  e.numerator = BigInteger(v);
  return RoundToExtended(e).value;
}

Ext80 FromDoubleBits(std::uint64_t bits) {
  const bool negative = (bits >> 63) != 0;
  const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0x7FF) {
    if (fraction == 0) return Infinity(negative);
    // A NaN keeps its payload, quiet, under the explicit integer bit.
    return {static_cast<std::uint16_t>((negative ? 0x8000 : 0) | 0x7FFF),
            0xC000000000000000u | (fraction << 11)};
  }
  // A subnormal double has the weight of the smallest normal and no hidden bit.
  ExactValue e;
  e.negative = negative;
  e.numerator = BigInteger(biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52));
  e.exponent = (biased == 0 ? 1 : biased) - 1023 - 52;
  return RoundToExtended(e).value;
}

}  // namespace prumer::reference

// The value chain of a number whose parts the grammar pass found: the
// mantissa, then the scaling by its decimal exponent, then the sign.
#pragma once

#include <cstdint>

#include "console/number_text/number_grammar.h"
#include "console/number_text/scale_by_power_of_ten.h"
#include "numeric/extended.h"

namespace prumer::detail {

// Every mantissa digit, unsigned and unscaled: the first 19 exactly, each
// further one (from rest to restEnd) as v = v * 10 + d rounded in extended.
// Below 10^64 nothing leaves the range.
inline Extended MantissaOf(std::uint64_t leading, const unsigned char* rest, const unsigned char* restEnd) {
  Extended v = FromUint64(leading);
  for (const unsigned char* p = rest; p != restEnd; ++p) {
    unsigned d;
    if (IsDigit(*p, d)) v = AddInRange(MulInRange(v, PowersOfTenLow[1]), FromUint64(d));
  }
  return v;
}
inline Extended MantissaOf(const NumberParts& r) { return MantissaOf(r.leading, r.rest, r.restEnd); }

// The first table step of ScaleByPowerOfTen, alone, for |exponent| < 32.
// With a mantissa below 10^65 it cannot leave the range. Inline always: a
// software build would otherwise call it from the two-step path, keeping
// its operands out of registers.
[[gnu::always_inline]] inline Extended ScaleMantissa(Extended v, std::int32_t exponent) {
  if (exponent < 0) return DivInRange(v, PowersOfTenLow[-exponent]);
  return MulInRange(v, PowersOfTenLow[exponent]);
}

// The first two table steps of ScaleByPowerOfTen, alone, for |exponent| <
// 64: there the second is a step by 10^32, and neither can leave the range
// with a mantissa below 10^65. A zero mantissa stays +0 through both.
inline Extended ScaleMantissaInTwoSteps(Extended v, std::int32_t exponent) {
  if (exponent > -32 && exponent < 32) return ScaleMantissa(v, exponent);
  if (exponent < 0) return DivInRange(DivInRange(v, PowersOfTenLow[-exponent - 32]), PowersOfTenMid[1]);
  return MulInRange(MulInRange(v, PowersOfTenLow[exponent - 32]), PowersOfTenMid[1]);
}

// ScaleMantissa and ScaleMantissaInTwoSteps, the value then stored into a
// double: the last step's rounding and the store's in one pass. For a
// value the caller knows to lie within the double range.
[[gnu::always_inline]] inline double StoreScaledMantissa(Extended v, std::int32_t exponent) {
  if (exponent < 0) return DivToDoubleInRange(v, PowersOfTenLow[-exponent]);
  return MulToDoubleInRange(v, PowersOfTenLow[exponent]);
}

inline double StoreScaledMantissaInTwoSteps(Extended v, std::int32_t exponent) {
  if (exponent > -32 && exponent < 32) return StoreScaledMantissa(v, exponent);
  if (exponent < 0) return DivToDoubleInRange(DivInRange(v, PowersOfTenLow[-exponent - 32]), PowersOfTenMid[1]);
  return MulToDoubleInRange(MulInRange(v, PowersOfTenLow[exponent - 32]), PowersOfTenMid[1]);
}

// The mantissa of a number of at most 20 digits: its 20th digit, if any,
// taken as MantissaOf takes every digit after the 19th.
inline Extended MantissaOfPlain(std::uint64_t leading, std::int32_t last) {
  Extended v = FromUint64(leading);
  if (last < 0) return v;
  return AddInRange(MulInRange(v, PowersOfTenLow[1]), FromUint64(static_cast<std::uint64_t>(last)));
}

struct NumberValue {
  Extended value;
  bool overflow;
};

// Every number with an exponent of 32 or more in magnitude. (The parts come
// one by one, so that the usual path can keep them in registers.)
NumberValue ValueOfInGeneral(std::uint64_t leading, const unsigned char* rest, const unsigned char* restEnd,
                             std::int32_t exponent, bool negative);

// The value of a number: the mantissa scaled by its exponent, then signed.
// The usual number has an exponent below 32 in magnitude: its value goes
// from the digits to the caller in one chain of the processor's own steps,
// kept in its registers (a mantissa of at most 19 digits on a path of its
// own, so that no step of the longer one's loop lies on it).
[[gnu::always_inline]] inline NumberValue ValueOf(const NumberParts& r) {
  if (r.exponent > -32 && r.exponent < 32) {
    if (r.rest == nullptr) return {NegateIf(ScaleMantissa(FromUint64(r.leading), r.exponent), r.negative), false};
    return {NegateIf(ScaleMantissa(MantissaOf(r), r.exponent), r.negative), false};
  }
  return ValueOfInGeneral(r.leading, r.rest, r.restEnd, r.exponent, r.negative);
}

}  // namespace prumer::detail

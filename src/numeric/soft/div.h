// Division of software extended values, the inline part: two normal
// operands (div.cpp has every other pair).
#pragma once

#include <cstdint>

#include "numeric/soft/convert.h"
#include "numeric/soft/round_pack.h"
#include "numeric/soft/wide_math.h"

namespace prumer::soft {

// The quotient of two significands: 64 bits of it, and in extra what the
// dropped bits are (nothing, below a half, a half, above a half). sigA /
// sigB lies in (1/2, 2): a numerator of sigA * 2^63 when sigA >= sigB, else
// sigA * 2^64, gives a quotient in [2^63, 2^64).
inline Unrounded DivideExactly(int exp, std::uint64_t sigA, std::uint64_t sigB) {
  std::uint64_t hi = sigA, lo = 0;
  if (sigA >= sigB) {
    lo = hi << 63;
    hi >>= 1;
  } else {
    --exp;
  }
  QuotientRemainder q = Div128By64(hi, lo, sigB);
  // The remainder against half the divisor tells what the dropped bits are:
  // above, at or below a half, or nothing. (2 * remainder is compared as
  // remainder against divisor - remainder, which cannot overflow.)
  std::uint64_t extra = 0;
  if (q.remainder != 0) {
    std::uint64_t otherPart = sigB - q.remainder;
    extra = q.remainder > otherPart ? 0xC000000000000000ull : q.remainder == otherPart ? kIntegerBit : 1;
  }
  return {exp, q.quotient, extra};
}

inline Extended DivideSignificands(bool sign, int exp, std::uint64_t sigA, std::uint64_t sigB) {
  Unrounded q = DivideExactly(exp, sigA, sigB);
  return RoundPackExtended(sign, q.exp, q.sig, q.extra);
}

// Every pair of operands, special ones included.
Extended DivInGeneral(Extended a, Extended b);

inline Extended Div(Extended a, Extended b) {
  if (IsNormal(a) && IsNormal(b))
    return DivideSignificands(SignBit(a) != SignBit(b), ExponentField(a) - ExponentField(b) + kExtendedBias, a.sig,
                              b.sig);
  return DivInGeneral(a, b);
}

// Every other pair.
DoubleStore DivToDoubleInGeneral(Extended a, Extended b);

// ToDouble(Div(a, b)): for two normal operands whose quotient lies in the
// normal double range, the quotient's rounding to the extended and the
// store's to a double in one pass.
inline DoubleStore DivToDouble(Extended a, Extended b) {
  if (IsNormal(a) && IsNormal(b)) {
    Unrounded q = DivideExactly(ExponentField(a) - ExponentField(b) + kExtendedBias, a.sig, b.sig);
    int e = q.exp - kExtendedBias;
    if (e >= -1022 && e <= 1023) return RoundTwiceNormalDouble(SignBit(a) != SignBit(b), e, q.sig, q.extra);
  }
  return DivToDoubleInGeneral(a, b);
}

}  // namespace prumer::soft

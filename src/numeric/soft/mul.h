// Multiplication of software extended values, the inline part: two normal
// operands (mul.cpp has every other pair).
#pragma once

#include <cstdint>

#include "numeric/soft/round_pack.h"
#include "numeric/soft/wide_math.h"

namespace prumer::soft {

// Both significands lie in [2^63, 2^64), so the product lies in [2^126, 2^128).
inline Extended MultiplySignificands(bool sign, int exp, std::uint64_t sigA, std::uint64_t sigB) {
  U128 p = Mul64To128(sigA, sigB);
  if ((p.hi & kIntegerBit) == 0) {
    p.hi = (p.hi << 1) | (p.lo >> 63);
    p.lo <<= 1;
    --exp;
  }
  return RoundPackExtended(sign, exp, p.hi, p.lo);
}

// Every pair of operands, special ones included.
Extended MulInGeneral(Extended a, Extended b);

inline Extended Mul(Extended a, Extended b) {
  if (IsNormal(a) && IsNormal(b))
    return MultiplySignificands(SignBit(a) != SignBit(b), ExponentField(a) + ExponentField(b) - kExtendedBias + 1,
                                a.sig, b.sig);
  return MulInGeneral(a, b);
}

}  // namespace prumer::soft

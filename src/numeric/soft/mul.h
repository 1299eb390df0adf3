// Multiplication of software extended values, the inline part: two normal
// operands (mul.cpp has every other pair).
#pragma once

#include <cstdint>

#include "numeric/soft/convert.h"
#include "numeric/soft/round_pack.h"
#include "numeric/soft/wide_math.h"

namespace prumer::soft {

// The exact product of two significands, its 64 bits below sig in extra.
// Both lie in [2^63, 2^64), so the product lies in [2^126, 2^128): a
// product below 2^127 is shifted up by one, without a branch, which its
// random top bit would make a guess.
inline Unrounded MultiplyExactly(int exp, std::uint64_t sigA, std::uint64_t sigB) {
  U128 p = Mul64To128(sigA, sigB);
  std::uint64_t low = ~p.hi >> 63;  // 1 for a product below 2^127
  p.hi = (p.hi << low) | ((p.lo >> 63) & low);
  p.lo <<= low;
  return {exp - static_cast<int>(low), p.hi, p.lo};
}

inline Extended MultiplySignificands(bool sign, int exp, std::uint64_t sigA, std::uint64_t sigB) {
  Unrounded p = MultiplyExactly(exp, sigA, sigB);
  return RoundPackExtended(sign, p.exp, p.sig, p.extra);
}

// Every pair of operands, special ones included.
Extended MulInGeneral(Extended a, Extended b);

inline Extended Mul(Extended a, Extended b) {
  if (BothNormalNearOne(a, b))
    return MultiplySignificands(SignBit(a) != SignBit(b), ExponentField(a) + ExponentField(b) - kExtendedBias + 1,
                                a.sig, b.sig);
  return MulInGeneral(a, b);
}

// Every other pair.
DoubleStore MulToDoubleInGeneral(Extended a, Extended b);

// ToDouble(Mul(a, b)): for two normal operands, the product's rounding to
// the extended and the store's to a double in one routine.
inline DoubleStore MulToDouble(Extended a, Extended b) {
  if (BothNormalNearOne(a, b)) {
    Unrounded p = MultiplyExactly(ExponentField(a) + ExponentField(b) - kExtendedBias + 1, a.sig, b.sig);
    return RoundPackDouble(SignBit(a) != SignBit(b), p.exp, p.sig, p.extra);
  }
  return MulToDoubleInGeneral(a, b);
}

}  // namespace prumer::soft

// Addition of software extended values, the inline part: operands of one
// sign, both normal (add.cpp has every other pair).
#pragma once

#include <cstdint>
#include <utility>

#include "numeric/soft/convert.h"
#include "numeric/soft/round_pack.h"
#include "numeric/soft/wide_math.h"

namespace prumer::soft {

// Exponents are biased; a denormal's is 1 with its significand as it stands.
inline Extended AddMagnitudes(bool sign, int expA, std::uint64_t sigA, int expB, std::uint64_t sigB) {
  if (expA < expB) {
    std::swap(expA, expB);
    std::swap(sigA, sigB);
  }
  U128 bAligned = ShiftRightJam(sigB, 0, expA - expB);
  std::uint64_t sum = sigA + bAligned.hi;
  std::uint64_t extra = bAligned.lo;
  int exp = expA;
  if (sum < sigA) {  // carry into a 65th bit: shift it back in
    extra = (sum << 63) | (extra >> 1) | (extra & 1);
    sum = (sum >> 1) | kIntegerBit;
    ++exp;
  }
  return RoundPackExtended(sign, exp, sum, extra);
}

// Every pair of operands, special ones included.
Extended AddInGeneral(Extended a, Extended b);

inline Extended Add(Extended a, Extended b) {
  if (SignBit(a) == SignBit(b) && IsNormal(a) && IsNormal(b))
    return AddMagnitudes(SignBit(a), ExponentField(a), a.sig, ExponentField(b), b.sig);
  return AddInGeneral(a, b);
}

// Two doubles widened, added in extended and rounded back: the usual pair,
// normal doubles of one sign, goes straight to the core of the sum.
[[gnu::always_inline]] inline DoubleStore AddDoubles(double a, double b) {
  Widened wa = Widen(a), wb = Widen(b);
  // (Qualified: the arguments' namespace holds the build's own operations.)
  if (wa.normal && wb.normal && wa.sign == wb.sign) {
    return soft::ToDouble(AddMagnitudes(wa.sign, wa.exp, wa.sig, wb.exp, wb.sig));
  }
  return soft::ToDouble(soft::Add(soft::FromDouble(a), soft::FromDouble(b)));
}

}  // namespace prumer::soft

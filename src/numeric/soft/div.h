// Division of software extended values, the inline part: two normal
// operands (div.cpp has every other pair).
#pragma once

#include <cstdint>

#include "numeric/soft/convert.h"
#include "numeric/soft/round_pack.h"
#include "numeric/soft/wide_math.h"

namespace prumer::soft {

// The quotient of two significands, 64 bits of it, and its remainder.
// sigA / sigB lies in (1/2, 2): a numerator of sigA * 2^63 when sigA >=
// sigB, else sigA * 2^64, gives a quotient in [2^63, 2^64). No branch
// decides it: the choice is random to a branch predictor.
struct Quotient {
  int exp;
  std::uint64_t sig;
  std::uint64_t remainder;  // below sigB
};
inline Quotient DivideWithRemainder(int exp, std::uint64_t sigA, std::uint64_t sigB) {
  std::uint64_t atLeast = sigA >= sigB;
  QuotientRemainder q = Div128By64(sigA >> atLeast, (sigA << 63) & (0 - atLeast), sigB);
  return {exp - 1 + static_cast<int>(atLeast), q.quotient, q.remainder};
}

// A quotient's remainder against half the divisor. A half cannot be:
// 2^65 * sigA or 2^64 * sigA = (2q + 1) * sigB would make 2q + 1, above
// 2^64, divide sigA's odd part. (2 * remainder is compared as remainder
// against divisor - remainder, which cannot overflow.)
inline bool AboveHalf(const Quotient& q, std::uint64_t sigB) { return q.remainder > sigB - q.remainder; }

// The exact quotient as the ends of the ranges take it: in extra what the
// dropped bits are, above a half (0x80...01), below it (1), or nothing.
inline Unrounded DivideExactly(int exp, std::uint64_t sigA, std::uint64_t sigB) {
  Quotient q = DivideWithRemainder(exp, sigA, sigB);
  return {q.exp, q.sig, (static_cast<std::uint64_t>(AboveHalf(q, sigB)) << 63) | (q.remainder != 0)};
}

inline Extended DivideSignificands(bool sign, int exp, std::uint64_t sigA, std::uint64_t sigB) {
  Unrounded q = DivideExactly(exp, sigA, sigB);
  return RoundPackExtended(sign, q.exp, q.sig, q.extra);
}

// Every pair of operands, special ones included.
Extended DivInGeneral(Extended a, Extended b);

inline Extended Div(Extended a, Extended b) {
  // Near one the quotient lies far inside the range, and its remainder
  // alone says whether it rounds up.
  if (BothNormalNearOne(a, b)) {
    Quotient q = DivideWithRemainder(ExponentField(a) - ExponentField(b) + kExtendedBias, a.sig, b.sig);
    return PackRoundedUp(SignBit(a) != SignBit(b), q.exp, q.sig, AboveHalf(q, b.sig));
  }
  return DivInGeneral(a, b);
}

// Every other pair.
DoubleStore DivToDoubleInGeneral(Extended a, Extended b);

// ToDouble(Div(a, b)): for two normal operands whose quotient lies in the
// normal double range, the quotient's rounding to the extended and the
// store's to a double in one pass.
inline DoubleStore DivToDouble(Extended a, Extended b) {
  if (BothNormalNearOne(a, b)) {
    Quotient q = DivideWithRemainder(ExponentField(a) - ExponentField(b) + kExtendedBias, a.sig, b.sig);
    if (InNormalDoubleRange(q.exp)) [[likely]]
      return PackDoubleRoundedUp(SignBit(a) != SignBit(b), q.exp - kExtendedBias, q.sig, AboveHalf(q, b.sig));
  }
  return DivToDoubleInGeneral(a, b);
}

}  // namespace prumer::soft

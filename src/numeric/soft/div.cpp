// Division of software extended values: a 64-bit quotient and where its remainder lies against half the divisor.
#include "numeric/soft/soft_extended.h"
#include "numeric/soft/unpack.h"
#include "numeric/soft/wide_math.h"

namespace prumer::soft {

Extended Div(Extended a, Extended b) {
  bool sign = SignBit(a) != SignBit(b);
  if (IsNaN(a) || IsNaN(b)) return DefaultNaN();
  if (IsInf(a)) return IsInf(b) ? DefaultNaN() : Infinity(sign);
  if (IsInf(b)) return Zero(sign);
  if (IsZero(b)) return IsZero(a) ? DefaultNaN() : Infinity(sign);
  if (IsZero(a)) return Zero(sign);
  Unpacked ua = UnpackNormalised(a), ub = UnpackNormalised(b);
  int exp = ua.exp - ub.exp + kExtendedBias;
  // sigA / sigB lies in (1/2, 2). Arrange a numerator that gives a quotient in
  // [2^63, 2^64): sigA * 2^63 when sigA >= sigB, else sigA * 2^64.
  std::uint64_t hi = ua.sig, lo = 0;
  if (ua.sig >= ub.sig) {
    lo = hi << 63;
    hi >>= 1;
  } else {
    --exp;
  }
  QuotientRemainder q = Div128By64(hi, lo, ub.sig);
  // The remainder against half the divisor tells what the dropped bits are:
  // above, at or below a half, or nothing. (2 * remainder is compared as
  // remainder against divisor - remainder, which cannot overflow.)
  std::uint64_t extra = 0;
  if (q.remainder != 0) {
    std::uint64_t otherPart = ub.sig - q.remainder;
    extra = q.remainder > otherPart ? 0xC000000000000000ull : q.remainder == otherPart ? kIntegerBit : 1;
  }
  return RoundPackExtended(sign, exp, q.quotient, extra);
}

}  // namespace prumer::soft

// Multiplication of software extended values: 64x64 -> 128 bits, then one rounding.
#include "numeric/soft/soft_extended.h"
#include "numeric/soft/unpack.h"
#include "numeric/soft/wide_math.h"

namespace prumer::soft {

Extended Mul(Extended a, Extended b) {
  bool sign = SignBit(a) != SignBit(b);
  if (IsNaN(a) || IsNaN(b)) return DefaultNaN();
  if (IsInf(a) || IsInf(b)) {
    if (IsZero(a) || IsZero(b)) return DefaultNaN();
    return Infinity(sign);
  }
  if (IsZero(a) || IsZero(b)) return Zero(sign);
  Unpacked ua = UnpackNormalised(a), ub = UnpackNormalised(b);
  // Both significands lie in [2^63, 2^64), so the product lies in [2^126, 2^128).
  U128 p = Mul64To128(ua.sig, ub.sig);
  int exp = ua.exp + ub.exp - kExtendedBias + 1;
  if ((p.hi & kIntegerBit) == 0) {
    p.hi = (p.hi << 1) | (p.lo >> 63);
    p.lo <<= 1;
    --exp;
  }
  return RoundPackExtended(sign, exp, p.hi, p.lo);
}

}  // namespace prumer::soft

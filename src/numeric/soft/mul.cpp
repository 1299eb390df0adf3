// Multiplication of software extended values, every pair of operands:
// 64x64 -> 128 bits, then one rounding (mul.h has the inline part).
#include "numeric/soft/mul.h"

#include "numeric/soft/unpack.h"

namespace prumer::soft {

Extended MulInGeneral(Extended a, Extended b) {
  bool sign = SignBit(a) != SignBit(b);
  if (IsNaN(a) || IsNaN(b)) return DefaultNaN();
  if (IsInf(a) || IsInf(b)) {
    if (IsZero(a) || IsZero(b)) return DefaultNaN();
    return Infinity(sign);
  }
  if (IsZero(a) || IsZero(b)) return Zero(sign);
  Unpacked ua = UnpackNormalised(a), ub = UnpackNormalised(b);
  return MultiplySignificands(sign, ua.exp + ub.exp - kExtendedBias + 1, ua.sig, ub.sig);
}

DoubleStore MulToDoubleInGeneral(Extended a, Extended b) { return ToDouble(Mul(a, b)); }

}  // namespace prumer::soft

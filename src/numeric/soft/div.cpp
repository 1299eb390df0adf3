// Division of software extended values, every pair of operands: a 64-bit
// quotient and a sticky rest, then one rounding (div.h has the inline part).
#include "numeric/soft/div.h"

#include "numeric/soft/unpack.h"

namespace prumer::soft {

Extended DivInGeneral(Extended a, Extended b) {
  bool sign = SignBit(a) != SignBit(b);
  if (IsNaN(a) || IsNaN(b)) return DefaultNaN();
  if (IsInf(a)) return IsInf(b) ? DefaultNaN() : Infinity(sign);
  if (IsInf(b)) return Zero(sign);
  if (IsZero(b)) return IsZero(a) ? DefaultNaN() : Infinity(sign);
  if (IsZero(a)) return Zero(sign);
  Unpacked ua = UnpackNormalised(a), ub = UnpackNormalised(b);
  return DivideSignificands(sign, ua.exp - ub.exp + kExtendedBias, ua.sig, ub.sig);
}

DoubleStore DivToDoubleInGeneral(Extended a, Extended b) { return ToDouble(Div(a, b)); }

}  // namespace prumer::soft

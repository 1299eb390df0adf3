// Ordering software extended values.
#include "numeric/soft/soft_extended.h"

namespace prumer::soft {

bool Less(Extended a, Extended b) {
  if (IsNaN(a) || IsNaN(b)) return false;
  bool zeroA = IsZero(a), zeroB = IsZero(b);
  if (zeroA && zeroB) return false;  // -0 equals +0
  bool negativeA = SignBit(a) && !zeroA, negativeB = SignBit(b) && !zeroB;
  if (negativeA != negativeB) return negativeA;
  // Magnitudes order as (exponent field, significand): a denormal's field is
  // 0 and its significand below 2^63, below every normal.
  int expA = ExponentField(a), expB = ExponentField(b);
  bool magnitudeLess = expA != expB ? expA < expB : a.sig < b.sig;
  bool magnitudeEqual = expA == expB && a.sig == b.sig;
  return !magnitudeEqual && (negativeA ? !magnitudeLess : magnitudeLess);
}

}  // namespace prumer::soft

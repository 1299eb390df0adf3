// An extended value's bits as tests look at them.
#pragma once

#include "numeric/extended_type.h"

namespace prumer::testing {

inline bool SameBits(Extended a, Extended b) { return a.sig == b.sig && a.signExp == b.signExp; }

// Finite, not zero, and with the integer bit set.
inline bool IsNormal(Extended a) {
  int e = ExponentField(a);
  return e != 0 && e != kExtendedMaxExp && (a.sig >> 63) != 0;
}

}  // namespace prumer::testing

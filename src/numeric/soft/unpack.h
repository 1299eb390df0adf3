// Unpacking an extended operand into sign, exponent and a normalised significand.
#pragma once

#include "numeric/soft/round_pack.h"
#include "numeric/soft/wide_math.h"

namespace prumer::soft {

struct Unpacked {
  bool sign;
  int exp;  // biased; may drop below 1 for a normalised denormal
  std::uint64_t sig;
};

// A denormal is normalised, its exponent going below 1, so the arithmetic
// sees one kind of finite value. Zero keeps sig 0.
inline Unpacked UnpackNormalised(Extended a) {
  Unpacked u{SignBit(a), ExponentField(a), a.sig};
  if (u.exp == 0) u.exp = 1;  // denormals and pseudo-denormals share exponent 1
  if (u.sig != 0 && (u.sig & kIntegerBit) == 0) {
    int shift = CountLeadingZeros(u.sig);
    u.sig <<= shift;
    u.exp -= shift;
  }
  return u;
}

}  // namespace prumer::soft

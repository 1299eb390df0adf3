// Addition of software extended values, every pair of operands: magnitudes
// added or subtracted (add.h has the inline part).
#include "numeric/soft/add.h"

#include <utility>

#include "numeric/soft/wide_math.h"

namespace prumer::soft {

namespace {

// Both exponents here are the "exponent 1 for denormals" form, significands
// unnormalised, so a denormal lines up with its neighbours without shifting.
struct Operand {
  int exp;
  std::uint64_t sig;
};
Operand Raw(Extended a) {
  int e = ExponentField(a);
  return {e == 0 ? 1 : e, a.sig};
}

Extended SubtractMagnitudes(bool sign, Operand a, Operand b) {
  // The larger magnitude decides the sign; equal magnitudes give +0.
  if (a.exp < b.exp || (a.exp == b.exp && a.sig < b.sig)) {
    std::swap(a, b);
    sign = !sign;
  }
  if (a.exp == b.exp && a.sig == b.sig) return Zero(false);
  U128 bAligned = ShiftRightJam(b.sig, 0, a.exp - b.exp);
  // (a.sig : 0) - (bAligned.hi : bAligned.lo) as a 128-bit difference.
  std::uint64_t lo = 0 - bAligned.lo;
  std::uint64_t hi = a.sig - bAligned.hi - static_cast<std::uint64_t>(bAligned.lo != 0);
  int exp = a.exp;
  // Normalise, but not below exponent 1: beneath that the value is a denormal.
  // Only exponents close together lose many bits, and then lo is exact.
  int shift = hi != 0 ? CountLeadingZeros(hi) : 64 + CountLeadingZeros(lo);
  if (shift > exp - 1) shift = exp - 1;
  if (shift >= 64) {
    hi = lo << (shift - 64);
    lo = 0;
  } else if (shift > 0) {
    hi = (hi << shift) | (lo >> (64 - shift));
    lo <<= shift;
  }
  exp -= shift;
  return RoundPackExtended(sign, exp, hi, lo);
}

}  // namespace

Extended AddInGeneral(Extended a, Extended b) {
  bool signA = SignBit(a), signB = SignBit(b);
  if (IsNaN(a) || IsNaN(b)) return DefaultNaN();
  if (IsInf(a) || IsInf(b)) {
    if (IsInf(a) && IsInf(b) && signA != signB) return DefaultNaN();
    return IsInf(a) ? a : b;
  }
  if (IsZero(a) && IsZero(b)) return Zero(signA && signB);  // -0 + -0 = -0, else +0
  if (IsZero(a)) return b;
  if (IsZero(b)) return a;
  if (signA == signB) {
    Operand ra = Raw(a), rb = Raw(b);
    return AddMagnitudes(signA, ra.exp, ra.sig, rb.exp, rb.sig);
  }
  return SubtractMagnitudes(signA, Raw(a), Raw(b));
}

}  // namespace prumer::soft

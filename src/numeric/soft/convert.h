// Widening a double to a software extended and rounding one into a double,
// the inline parts (convert.cpp has the special values and the rest of the
// range).
#pragma once

#include <bit>
#include <cstdint>

#include "numeric/soft/round_pack.h"

namespace prumer::soft {

constexpr std::uint64_t kDoubleSignBit = std::uint64_t{1} << 63;

// Zeros, subnormals, infinities and NaNs.
Extended FromDoubleSpecial(double d);
DoubleStore ToDoubleGeneral(Extended a);

// A normal double widens by moving its fields.
struct Widened {
  bool normal;  // the fields below hold only for a normal double
  bool sign;
  int exp;
  std::uint64_t sig;
};
inline Widened Widen(double d) {
  std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
  int exp = static_cast<int>((bits >> 52) & 0x7FF);
  return {exp != 0 && exp != 0x7FF, (bits >> 63) != 0, exp - 1023 + kExtendedBias,
          kIntegerBit | ((bits & 0xFFFFFFFFFFFFFull) << 11)};
}
inline Extended FromDouble(double d) {
  Widened w = Widen(d);
  return w.normal ? Pack(w.sign, w.exp, w.sig) : FromDoubleSpecial(d);
}

// A value in the normal double range rounds right here.
inline DoubleStore ToDouble(Extended a) {
  int e = ExponentField(a) - kExtendedBias;
  if (e < -1022 || e > 1023 || (a.sig & kIntegerBit) == 0) return ToDoubleGeneral(a);
  return RoundPackDouble(SignBit(a), ExponentField(a), a.sig, 0);
}

}  // namespace prumer::soft

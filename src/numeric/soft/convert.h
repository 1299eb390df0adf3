// Widening a double to a software extended and rounding one into a double,
// the inline parts (convert.cpp has the special values and the rest of the
// range).
#pragma once

#include <bit>
#include <cstdint>

#include "numeric/soft/round_pack.h"

namespace prumer::soft {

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

// The normal range of RoundPackDouble: sig (top bit set) times 2^(e - 63)
// with -1022 <= e <= 1023 keeps its top 53 bits, nearest, ties to even; a
// carry out of 2^1024 is the overflow.
inline DoubleStore RoundPackNormalDouble(bool sign, int e, std::uint64_t sig) {
  std::uint64_t kept = sig >> 11;
  std::uint64_t rest = sig << 53;
  if (RoundsUp(kept, rest)) {
    ++kept;
    if (kept == (std::uint64_t{1} << 53)) {  // carried into the next binade
      kept >>= 1;
      if (++e >= 1024) return {0.0, true};
    }
  }
  std::uint64_t bits = (static_cast<std::uint64_t>(sign) << 63) | (static_cast<std::uint64_t>(e + 1023) << 52) |
                       (kept & 0xFFFFFFFFFFFFFull);
  return {std::bit_cast<double>(bits), false};
}

// A value in the normal double range rounds right here.
inline DoubleStore ToDouble(Extended a) {
  int e = ExponentField(a) - kExtendedBias;
  if (e < -1022 || e > 1023 || (a.sig & kIntegerBit) == 0) return ToDoubleGeneral(a);
  return RoundPackNormalDouble(SignBit(a), e, a.sig);
}

}  // namespace prumer::soft

// Packing and the one rounding step that every software operation ends in.
#pragma once

#include <bit>
#include <cstdint>

#include "numeric/extended_type.h"

namespace prumer::soft {

// An exact result before any rounding: sig's top bit set, extra what lies
// below its last bit (64 more bits, or as much as tells the rounding),
// times 2^(exp - bias - 63).
struct Unrounded {
  int exp;
  std::uint64_t sig;
  std::uint64_t extra;
};

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

inline Extended Pack(bool sign, int exp, std::uint64_t sig) {
  return {sig, static_cast<std::uint16_t>((sign ? 0x8000 : 0) | exp)};
}
inline Extended Infinity(bool sign) { return Pack(sign, kExtendedMaxExp, kIntegerBit); }
inline Extended Zero(bool sign) { return Pack(sign, 0, 0); }
inline Extended DefaultNaN() { return Pack(true, kExtendedMaxExp, 0xC000000000000000ULL); }
inline Extended Negate(Extended a) { return {a.sig, static_cast<std::uint16_t>(a.signExp ^ 0x8000)}; }

inline Extended FromUint64(std::uint64_t v) {
  if (v == 0) return Zero(false);
  int shift = std::countl_zero(v);
  return Pack(false, kExtendedBias + 63 - shift, v << shift);
}

// Finite, not zero, and with the integer bit set: the operands the usual
// paths of the operations take inline.
inline bool IsNormal(Extended a) {
  int e = ExponentField(a);
  return e != 0 && e != kExtendedMaxExp && (a.sig & kIntegerBit) != 0;
}

// The ends of RoundPackExtended's range: denormals and zero below, a carry
// into infinity at the top.
Extended RoundPackExtendedAtTheEnds(bool sign, int exp, std::uint64_t sig, std::uint64_t extra);

// Rounds sig * 2^(exp - 16383 - 63), with extra as 64 further fraction bits
// (their top bit is the half), to a packed extended. sig has its top bit set,
// or exp is 1 and the value is a denormal. Every soft operation ends here;
// away from the ends of the range it is one step, inline.
inline Extended RoundPackExtended(bool sign, int exp, std::uint64_t sig, std::uint64_t extra) {
  if (exp < 2 || exp > kExtendedMaxExp - 2) [[unlikely]]
    return RoundPackExtendedAtTheEnds(sign, exp, sig, extra);
  if (RoundsUp(sig, extra)) {
    ++sig;
    if (sig == 0) {  // carried out of the significand: 2^64 = 1.0 at the next exponent
      sig = kIntegerBit;
      ++exp;
    }
  }
  return Pack(sign, exp, sig);
}

// The double rounding rule lives here: 53 bits, gradual underflow, and the
// 2^1024 - 2^970 threshold as the overflow signal.
DoubleStore RoundPackDouble(bool sign, int exp, std::uint64_t sig);

}  // namespace prumer::soft

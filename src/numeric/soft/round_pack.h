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

// Zero keeps exponent field 0, and the count of its lowest bit set, as no
// branch for a count of 64 is needed then.
inline Extended FromUint64(std::uint64_t v) {
  int shift = std::countl_zero(v | 1);
  return Pack(false, v != 0 ? kExtendedBias + 63 - shift : 0, v << shift);
}

// Both operands finite, not zero, and with the integer bit set: the pairs
// the usual paths of the operations take inline. One branch: exponent
// fields 1 to 0x7FFE are those below 0x7FFE once 1 is taken off, unsigned.
inline bool BothNormal(Extended a, Extended b) {
  unsigned ea = static_cast<unsigned>(ExponentField(a)) - 1, eb = static_cast<unsigned>(ExponentField(b)) - 1;
  return ((ea < kExtendedMaxExp - 1) & (eb < kExtendedMaxExp - 1) & ((a.sig & b.sig) >> 63)) != 0;
}

// Two normal operands from 2^-4096 to below 2^4096, where every value of
// the dialogue and every power of ten up to 10^1024 lies: their product
// or quotient lies within 2^-8193 to 2^8193, far inside the normal range,
// so its rounding needs no test for the ends. The window is 2^13 exponent
// fields wide: one unsigned compare tests both operands.
constexpr unsigned kNearOneLow = kExtendedBias - 4096;
inline bool BothNormalNearOne(Extended a, Extended b) {
  unsigned ea = static_cast<unsigned>(ExponentField(a)) - kNearOneLow;
  unsigned eb = static_cast<unsigned>(ExponentField(b)) - kNearOneLow;
  return (ea | eb) < (1u << 13) && ((a.sig & b.sig) & kIntegerBit) != 0;
}

// The ends of RoundPackExtended's range: denormals and zero below, a carry
// into infinity at the top.
Extended RoundPackExtendedAtTheEnds(bool sign, int exp, std::uint64_t sig, std::uint64_t extra);

// Rounds sig * 2^(exp - 16383 - 63), with extra as 64 further fraction bits
// (their top bit is the half), to a packed extended. sig has its top bit set,
// or exp is 1 and the value is a denormal. Every soft operation ends here;
// away from the ends of the range it is one step, inline.
//
// PackRoundedInRange is the step where the caller knows 2 <= exp <= 0x7FFD
// and sig's top bit set, and has the rounding's decision, up. Whether it
// rounds up is random to a branch predictor: added, not tested. A carry out
// of the significand leaves 0: 2^64 is 1.0 at the next exponent.
inline Extended PackRoundedInRange(bool sign, int exp, std::uint64_t sig, bool up) {
  std::uint64_t rounded = sig + up;
  std::uint64_t carried = rounded == 0;
  return Pack(sign, exp + static_cast<int>(carried), rounded | (carried << 63));
}
inline Extended RoundPackExtendedInRange(bool sign, int exp, std::uint64_t sig, std::uint64_t extra) {
  return PackRoundedInRange(sign, exp, sig, RoundsUp(sig, extra));
}
inline Extended RoundPackExtended(bool sign, int exp, std::uint64_t sig, std::uint64_t extra) {
  if (exp < 2 || exp > kExtendedMaxExp - 2) [[unlikely]]
    return RoundPackExtendedAtTheEnds(sign, exp, sig, extra);
  return RoundPackExtendedInRange(sign, exp, sig, extra);
}

// The double rounding rule lives here: 53 bits, gradual underflow, and the
// 2^1024 - 2^970 threshold as the overflow signal.
DoubleStore RoundPackDouble(bool sign, int exp, std::uint64_t sig);

}  // namespace prumer::soft

// Packing, and the one rounding into each format that every software
// operation ends in.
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
constexpr std::uint64_t kDoubleInfinityBits = 0x7FF0000000000000ull;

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
// or quotient lies within 2^-8193 to 2^8193, far inside the normal range.
// The window is 2^13 exponent fields wide, one unsigned compare each: so
// the compiler sees each field's range, and drops RoundPackExtended's test
// for the ends of the range after it.
constexpr unsigned kNearOneLow = kExtendedBias - 4096;
inline bool BothNormalNearOne(Extended a, Extended b) {
  unsigned ea = static_cast<unsigned>(ExponentField(a)) - kNearOneLow;
  unsigned eb = static_cast<unsigned>(ExponentField(b)) - kNearOneLow;
  return ea < (1u << 13) && eb < (1u << 13) && ((a.sig & b.sig) & kIntegerBit) != 0;
}

namespace detail {
// The ends of each format's range, out of line: denormals and zero below,
// a carry into infinity, or the double's overflow, at the top.
Extended RoundPackExtendedAtTheEnds(bool sign, int exp, std::uint64_t sig, std::uint64_t extra);
DoubleStore RoundPackDoubleAtTheEnds(bool sign, int exp, std::uint64_t sig, std::uint64_t extra);
}  // namespace detail

// Both roundings take an unrounded value, sig * 2^(exp - 16383 - 63) with
// extra as 64 further fraction bits (their top bit is the half), where sig
// has its top bit set, or exp is 1 and the value is a denormal.
//
// Into the extended: 64 bits, nearest, ties to even. Away from the ends of
// the range it is one step, inline. Whether it rounds up is random to a
// branch predictor: added, not tested. A carry out of the significand
// leaves 0: 2^64 is 1.0 at the next exponent.
//
// Its one step away from the ends, given whether it rounds up: an
// operation that knows that sooner than its extra bits (a quotient, from
// its remainder) calls the step itself.
inline Extended PackRoundedUp(bool sign, int exp, std::uint64_t sig, bool up) {
  std::uint64_t rounded = sig + up;
  std::uint64_t carried = rounded == 0;
  return Pack(sign, exp + static_cast<int>(carried), rounded | (carried << 63));
}
inline Extended RoundPackExtended(bool sign, int exp, std::uint64_t sig, std::uint64_t extra) {
  if (exp < 2 || exp > kExtendedMaxExp - 2) [[unlikely]]
    return detail::RoundPackExtendedAtTheEnds(sign, exp, sig, extra);
  return PackRoundedUp(sign, exp, sig, RoundsUp(sig, extra));
}

// Into a double as the program stores one: first to the extended's 64 bits,
// then that to a double's 53, nearest, ties to even, with gradual
// underflow; a value that rounds to 2^1024 - 2^970 or more is the overflow.
//
// In the normal double range, 2^-1022 to below 2^1024, both roundings take
// one pass: the first adds at most 1 to the 11 bits the second drops, 0x800
// there being its carry. The kept bits are added to the exponent field,
// integer bit and all, so the carry of a rounding runs on into the exponent
// by itself, and out of the top it gives the infinity's bits.
//
// Its one pass in that range, given whether the first rounding goes up.
inline DoubleStore PackDoubleRoundedUp(bool sign, int e, std::uint64_t sig, bool up) {
  std::uint64_t dropped = (sig & 0x7FF) + up;
  std::uint64_t kept = (sig >> 11) + (dropped >> 11);
  std::uint64_t magnitude = (static_cast<std::uint64_t>(e + 1022) << 52) + kept + RoundsUp(kept, dropped << 53);
  if (magnitude >= kDoubleInfinityBits) return {0.0, true};
  return {std::bit_cast<double>((static_cast<std::uint64_t>(sign) << 63) | magnitude), false};
}
inline bool InNormalDoubleRange(int exp) {
  int e = exp - kExtendedBias;
  return e >= -1022 && e <= 1023;
}
inline DoubleStore RoundPackDouble(bool sign, int exp, std::uint64_t sig, std::uint64_t extra) {
  if (!InNormalDoubleRange(exp)) [[unlikely]]
    return detail::RoundPackDoubleAtTheEnds(sign, exp, sig, extra);
  return PackDoubleRoundedUp(sign, exp - kExtendedBias, sig, RoundsUp(sig, extra));
}

}  // namespace prumer::soft

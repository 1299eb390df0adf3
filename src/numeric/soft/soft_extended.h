// The software extended type: unpacked form and the operations behind Extended.
#pragma once

#include <bit>
#include <cstdint>

#include "numeric/extended_type.h"

namespace prumer::soft {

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

// Rounds sig * 2^(exp - 16383 - 63), with extra as 64 further fraction bits
// (their top bit is the half), to a packed extended. sig has its top bit set,
// or exp is 1 and the value is a denormal. Every soft operation ends here.
Extended RoundPackExtended(bool sign, int exp, std::uint64_t sig, std::uint64_t extra);

// The double rounding rule lives here: 53 bits, gradual underflow, and the
// 2^1024 - 2^970 threshold as the overflow signal.
DoubleStore RoundPackDouble(bool sign, int exp, std::uint64_t sig);

Extended Add(Extended a, Extended b);
Extended Mul(Extended a, Extended b);
Extended Div(Extended a, Extended b);
bool Less(Extended a, Extended b);

// Zeros, subnormals, infinities and NaNs.
Extended FromDoubleSpecial(double d);
DoubleStore ToDoubleGeneral(Extended a);

// A normal double widens by moving its fields.
inline Extended FromDouble(double d) {
  std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
  int exp = static_cast<int>((bits >> 52) & 0x7FF);
  if (exp == 0 || exp == 0x7FF) return FromDoubleSpecial(d);
  return Pack((bits >> 63) != 0, exp - 1023 + kExtendedBias, kIntegerBit | ((bits & 0xFFFFFFFFFFFFFull) << 11));
}

// The normal range of RoundPackDouble: sig (top bit set) times 2^(e - 63)
// with -1022 <= e <= 1023 keeps its top 53 bits, nearest, ties to even; a
// carry out of 2^1024 is the overflow.
inline DoubleStore RoundPackNormalDouble(bool sign, int e, std::uint64_t sig) {
  std::uint64_t kept = sig >> 11;
  std::uint64_t rest = sig << 53;
  if (rest > kIntegerBit || (rest == kIntegerBit && (kept & 1) != 0)) {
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

// The software extended type: unpacked form and the operations behind Extended.
#pragma once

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
Extended FromDouble(double d);
DoubleStore ToDouble(Extended a);

}  // namespace prumer::soft

// Widening a double to a software extended and rounding one into a double,
// the inline parts (convert.cpp has the special values and the rest of the
// range).
#pragma once

#include <bit>
#include <cstdint>

#include "numeric/soft/round_pack.h"

namespace prumer::soft {

constexpr std::uint64_t kDoubleSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kDoubleInfinityBits = 0x7FF0000000000000ull;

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

// The normal range of RoundPackDouble, reached from an unrounded value:
// sig:extra (sig's top bit set, extra 64 further fraction bits) times
// 2^(e - 63) with -1022 <= e <= 1024, rounded first to the extended's 64
// bits and that to a double's 53, nearest, ties to even, as storing the
// rounded extended would; a value that reaches 2^1024 is the overflow. Both
// roundings in one pass: the first adds at most 1 to the 11 bits the second
// drops, 0x800 there being its carry. The kept bits are added to the
// exponent field, integer bit and all, so the carry of a rounding runs on
// into the exponent by itself, and out of the top it gives the infinity's
// bits.
//
// RoundTwiceGivenFirst is the same where the caller has the first
// rounding's decision, firstUp, without the further bits.
inline DoubleStore RoundTwiceGivenFirst(bool sign, int e, std::uint64_t sig, bool firstUp) {
  std::uint64_t dropped = (sig & 0x7FF) + firstUp;
  std::uint64_t kept = (sig >> 11) + (dropped >> 11);
  std::uint64_t magnitude = (static_cast<std::uint64_t>(e + 1022) << 52) + kept + RoundsUp(kept, dropped << 53);
  if (magnitude >= kDoubleInfinityBits) return {0.0, true};
  return {std::bit_cast<double>((static_cast<std::uint64_t>(sign) << 63) | magnitude), false};
}
inline DoubleStore RoundTwiceNormalDouble(bool sign, int e, std::uint64_t sig, std::uint64_t extra) {
  return RoundTwiceGivenFirst(sign, e, sig, RoundsUp(sig, extra));
}

// An extended in the normal double range: -1022 <= e <= 1023, sig's top bit
// set, no further bits.
inline DoubleStore RoundPackNormalDouble(bool sign, int e, std::uint64_t sig) {
  return RoundTwiceNormalDouble(sign, e, sig, 0);
}

// A value in the normal double range rounds right here.
inline DoubleStore ToDouble(Extended a) {
  int e = ExponentField(a) - kExtendedBias;
  if (e < -1022 || e > 1023 || (a.sig & kIntegerBit) == 0) return ToDoubleGeneral(a);
  return RoundPackNormalDouble(SignBit(a), e, a.sig);
}

}  // namespace prumer::soft

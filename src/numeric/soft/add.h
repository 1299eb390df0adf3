// Addition of software extended values, the inline part: operands of one
// sign, both normal (add.cpp has every other pair).
#pragma once

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cstdint>
#include <utility>

#include "numeric/soft/convert.h"
#include "numeric/soft/round_pack.h"
#include "numeric/soft/wide_math.h"

namespace prumer::soft {

// Exponents are biased; a denormal's is 1 with its significand as it stands.
inline Extended AddMagnitudes(bool sign, int expA, std::uint64_t sigA, int expB, std::uint64_t sigB) {
  if (expA < expB) {
    std::swap(expA, expB);
    std::swap(sigA, sigB);
  }
  U128 bAligned = ShiftRightJam(sigB, expA - expB);
  std::uint64_t sum = sigA + bAligned.hi;
  std::uint64_t extra = bAligned.lo;
  int exp = expA;
  if (sum < sigA) {  // carry into a 65th bit: shift it back in
    extra = (sum << 63) | (extra >> 1) | (extra & 1);
    sum = (sum >> 1) | kIntegerBit;
    ++exp;
  }
  return RoundPackExtended(sign, exp, sum, extra);
}

// Every pair of operands, special ones included.
Extended AddInGeneral(Extended a, Extended b);

inline Extended Add(Extended a, Extended b) {
  if (SignBit(a) == SignBit(b) && BothNormal(a, b))
    return AddMagnitudes(SignBit(a), ExponentField(a), a.sig, ExponentField(b), b.sig);
  return AddInGeneral(a, b);
}

// Two normal doubles of one sign, by their bits without the sign, the
// larger magnitude first: the exact sum in 128 bits, rounded to the extended
// and to double at once.
inline DoubleStore AddNormalDoubles(bool sign, std::uint64_t larger, std::uint64_t smaller) {
  int largerExp = static_cast<int>(larger >> 52);
  // From a shift of 63 on, the smaller adds at most 2 units in the last of
  // the extended's 64 bits, whose lowest 11 hold nothing of the larger and
  // are dropped by the store: the larger comes back unchanged. So every
  // larger shift is taken as 63, with no branch, which sums of values of any
  // size would make a guess.
  int shift = std::min(largerExp - static_cast<int>(smaller >> 52), 63);
  std::uint64_t sigLarger = (larger << 11) | kIntegerBit;
  std::uint64_t sigSmaller = (smaller << 11) | kIntegerBit;
  std::uint64_t sum = sigLarger + (sigSmaller >> shift);
  std::uint64_t extra = (sigSmaller << (63 - shift)) << 1;  // (two steps: a shift by 64 is none)
  int exp = largerExp - 1023 + kExtendedBias;
  if (sum < sigLarger) {  // carry into a 65th bit: shift it back in
    extra = (sum << 63) | (extra >> 1) | (extra & 1);
    sum = (sum >> 1) | kIntegerBit;
    ++exp;
  }
  return RoundPackDouble(sign, exp, sum, extra);
}

// Two doubles widened, added in extended and rounded back, in integers: the
// usual pair, normal doubles of one sign, never leaves them.
[[gnu::always_inline]] inline DoubleStore AddDoublesInIntegers(double a, double b) {
  std::uint64_t bitsA = std::bit_cast<std::uint64_t>(a), bitsB = std::bit_cast<std::uint64_t>(b);
  std::uint64_t magnitudeA = bitsA & ~kDoubleSignBit, magnitudeB = bitsB & ~kDoubleSignBit;
  // Exponent fields 1 to 0x7FE, by one unsigned compare each.
  constexpr std::uint64_t kSmallestNormal = std::uint64_t{1} << 52;
  constexpr std::uint64_t kNormalSpan = kDoubleInfinityBits - kSmallestNormal;
  if (((bitsA ^ bitsB) & kDoubleSignBit) == 0 && magnitudeA - kSmallestNormal < kNormalSpan &&
      magnitudeB - kSmallestNormal < kNormalSpan) {
    bool sign = (bitsA >> 63) != 0;
    return magnitudeA >= magnitudeB ? AddNormalDoubles(sign, magnitudeA, magnitudeB)
                                    : AddNormalDoubles(sign, magnitudeB, magnitudeA);
  }
  // (Qualified: the arguments' namespace holds the build's own operations.)
  return soft::ToDouble(soft::Add(soft::FromDouble(a), soft::FromDouble(b)));
}

// The same, from the processor's own sum of doubles where it rounds each
// operation once to 53 bits (no wider evaluation), else in integers.
//
// s = a + b is the exact sum x rounded once; t = x - s, exactly (the
// error-free two-sum, exact while s is finite). Rounding x first to 64 bits
// and that to 53 can only differ from s when the first rounding lands on a
// midpoint m between two doubles and its tie goes the other way: then x is
// within half a 64-bit unit of m, and |t| >= |m - s| - 2^-11 u = u (1 -
// 2^-11), with u half the double unit of s. (Below or above a power of two
// the midpoint's tie goes back to s itself.) So every sum with |t| below
// u (1 - 2^-10) is s; the rest, about one sum in a thousand, and an infinite
// or NaN s, are left to the integers, which also find the overflow a sum at
// that threshold may hold. The running sum then waits for one addition of
// the processor, not for a chain of integer steps.
[[gnu::always_inline]] inline DoubleStore AddDoubles(double a, double b) {
#if FLT_EVAL_METHOD == 0
  double s = a + b;
  double bPart = s - a;
  double t = (a - (s - bPart)) + (b - bPart);
  std::uint64_t sBits = std::bit_cast<std::uint64_t>(s) & ~kDoubleSignBit;
  std::uint64_t tBits = std::bit_cast<std::uint64_t>(t) & ~kDoubleSignBit;
  // u (1 - 2^-10) = 2^(E - 54) (2 - 2^-9) for s in [2^E, 2^(E+1)): its bits,
  // and a negative bound (every t is left to the integers) where u (1 -
  // 2^-10) is no normal double, for the tiniest sums.
  std::int64_t nearHalf = static_cast<std::int64_t>(sBits & kDoubleInfinityBits) - (std::int64_t{54} << 52) +
                          static_cast<std::int64_t>(0xFF80000000000ull);
  if (sBits < kDoubleInfinityBits && static_cast<std::int64_t>(tBits) < nearHalf) [[likely]]
    return {s, false};
#endif
  return AddDoublesInIntegers(a, b);
}

}  // namespace prumer::soft

// The only rounding code of the software extended type.
#include <bit>

#include "numeric/soft/soft_extended.h"
#include "numeric/soft/wide_math.h"

namespace prumer::soft {

namespace {
constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;

bool RoundsUp(std::uint64_t kept, std::uint64_t rest) {
  return rest > kHalf || (rest == kHalf && (kept & 1) != 0);
}
}  // namespace

Extended RoundPackExtended(bool sign, int exp, std::uint64_t sig, std::uint64_t extra) {
  if (exp <= 0) {
    // Below the normal range: denormalise first, then round once.
    U128 shifted = ShiftRightJam(sig, extra, 1 - exp);
    sig = shifted.hi;
    extra = shifted.lo;
    exp = 1;
  }
  if (RoundsUp(sig, extra)) {
    ++sig;
    if (sig == 0) {  // carried out of the significand: 2^64 = 1.0 at the next exponent
      sig = kIntegerBit;
      ++exp;
    }
  }
  if (exp >= kExtendedMaxExp) return Infinity(sign);
  if (exp == 1 && (sig & kIntegerBit) == 0) exp = 0;  // stays a denormal
  return Pack(sign, exp, sig);
}

DoubleStore RoundPackDouble(bool sign, int exp, std::uint64_t sig) {
  // Value is sig * 2^(e - 63) with e unbiased.
  int e = exp - kExtendedBias;
  const std::uint64_t signBit = sign ? (std::uint64_t{1} << 63) : 0;
  std::uint64_t bits;
  if (e >= 1024) return {0.0, true};
  if (e >= -1022) {
    std::uint64_t kept = sig >> 11;
    std::uint64_t rest = sig << 53;
    if (RoundsUp(kept, rest)) {
      ++kept;
      if (kept == (std::uint64_t{1} << 53)) {
        kept >>= 1;
        ++e;
        if (e >= 1024) return {0.0, true};
      }
    }
    bits = signBit | (static_cast<std::uint64_t>(e + 1023) << 52) | (kept & 0xFFFFFFFFFFFFFull);
  } else {
    // Multiples of 2^-1074: shift so the unit is 2^-1074, keeping the rest.
    int shift = -1011 - e;  // > 11
    U128 parts = ShiftRightJam(sig, 0, shift);
    std::uint64_t kept = parts.hi;
    if (RoundsUp(kept, parts.lo)) ++kept;  // 2^52 here becomes the smallest normal on its own
    bits = signBit | kept;
  }
  return {std::bit_cast<double>(bits), false};
}

}  // namespace prumer::soft

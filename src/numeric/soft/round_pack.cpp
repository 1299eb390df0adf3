// The roundings of the software extended type at the ends of each format's
// range (round_pack.h has the inline steps).
#include "numeric/soft/round_pack.h"

#include <bit>

#include "numeric/soft/wide_math.h"

namespace prumer::soft::detail {

Extended RoundPackExtendedAtTheEnds(bool sign, int exp, std::uint64_t sig, std::uint64_t extra) {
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

DoubleStore RoundPackDoubleAtTheEnds(bool sign, int exp, std::uint64_t sig, std::uint64_t extra) {
  // The first rounding, ends and all; what it gives is exact in 64 bits.
  Extended x = RoundPackExtended(sign, exp, sig, extra);
  int e = ExponentField(x) - kExtendedBias;  // an infinity's too
  if (e >= 1024) return {0.0, true};
  if (e >= -1022) return RoundPackDouble(sign, ExponentField(x), x.sig, 0);  // carried into the normal range
  // Multiples of 2^-1074: shift so the unit is 2^-1074, keeping the rest. An
  // extended denormal lies so far below that it gives zero either way.
  int shift = -1011 - e;  // > 11
  U128 parts = ShiftRightJam(x.sig, 0, shift);
  std::uint64_t kept = parts.hi;
  if (RoundsUp(kept, parts.lo)) ++kept;  // 2^52 here becomes the smallest normal on its own
  const std::uint64_t signBit = sign ? (std::uint64_t{1} << 63) : 0;
  return {std::bit_cast<double>(signBit | kept), false};
}

}  // namespace prumer::soft::detail

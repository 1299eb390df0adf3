// Conversions that are pure bit manipulation and so shared by both backends.
#include "numeric/extended.h"

#include <bit>

namespace prumer {

Extended FromInt64(std::int64_t v) {
  // The magnitude is formed in unsigned arithmetic so INT64_MIN needs no case.
  std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  Extended r = FromUint64(magnitude);
  return v < 0 ? Negate(r) : r;
}

std::uint64_t RoundToUint64(Extended a) {
  int e = BinaryExponent(a);
  if (IsZero(a) || e < -1) return 0;
  if (e >= 63) return a.sig << (e - 63);  // e == 63 at most for values below 2^64
  if (e == -1) return RoundsUp(0, a.sig) ? 1 : 0;  // [0.5, 1): all 64 bits are dropped
  int shift = 63 - e;  // 1..63
  std::uint64_t whole = a.sig >> shift;
  if (RoundsUp(whole, a.sig << (64 - shift))) ++whole;
  return whole;
}

}  // namespace prumer

// The extended real type's layout and the operations every backend shares.
#pragma once

#include <cstdint>

namespace prumer {

// Both backends keep the x87 bit layout, so tables, tests and the two
// implementations exchange values without conversion.
struct Extended {
  std::uint64_t sig;
  std::uint16_t signExp;
};

constexpr int kExtendedBias = 16383;
constexpr std::uint16_t kExtendedMaxExp = 0x7FFF;

inline bool SignBit(Extended a) { return (a.signExp >> 15) != 0; }
inline int ExponentField(Extended a) { return a.signExp & kExtendedMaxExp; }
inline bool IsZero(Extended a) { return ExponentField(a) == 0 && a.sig == 0; }
inline bool IsInf(Extended a) {
  return ExponentField(a) == kExtendedMaxExp && a.sig == (std::uint64_t{1} << 63);
}
inline bool IsNaN(Extended a) {
  return ExponentField(a) == kExtendedMaxExp && a.sig != (std::uint64_t{1} << 63);
}
inline Extended Abs(Extended a) { return {a.sig, static_cast<std::uint16_t>(a.signExp & 0x7FFF)}; }

// Unbiased power-of-two exponent: the largest b with 2^b <= |a| for a normal
// value; an extended denormal (or zero) answers -16383.
inline int BinaryExponent(Extended a) {
  int e = ExponentField(a);
  return e == 0 ? -kExtendedBias : e - kExtendedBias;
}

// Exact conversion from a signed integer (FromDouble and FromUint64, also
// exact, are the backend's).
Extended FromInt64(std::int64_t v);

// Rounding into a double: 53 bits, nearest, ties to even, gradual underflow.
// A finite value of magnitude >= 2^1024 - 2^970 is an overflow: value is then
// unspecified and nothing may be stored.
struct DoubleStore {
  double value;
  bool overflow;
};

// The one ties-to-even decision of the program: kept are the bits that stay,
// rest the dropped ones left-aligned, so its top bit is the half. Above the
// half, or at it with kept odd: one compare, no branch, since the soft
// backend's rests are random enough to defeat a branch predictor.
constexpr bool RoundsUp(std::uint64_t kept, std::uint64_t rest) {
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  return rest > kHalf - (kept & 1);
}

// Non-negative finite values below 2^64 only; ties to even.
std::uint64_t RoundToUint64(Extended a);

}  // namespace prumer

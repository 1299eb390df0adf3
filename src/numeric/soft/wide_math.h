// 128-bit helpers for the software extended type.
#pragma once

#include <bit>
#include <cstdint>

namespace prumer::soft {

struct U128 {
  std::uint64_t hi;
  std::uint64_t lo;
};

// Portable 32x32 pieces: what 32-bit targets and compilers without a 128-bit
// integer use. Always compiled, so tests can hold it against the fast path.
inline U128 Mul64To128Portable(std::uint64_t a, std::uint64_t b) {
  std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32;
  std::uint64_t b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFu)};
}

// Quotient and remainder of (hi:lo) / d where hi < d, so the quotient fits in
// 64 bits. Restoring division, one bit per step.
struct QuotientRemainder {
  std::uint64_t quotient;
  std::uint64_t remainder;
};
inline QuotientRemainder Div128By64Portable(std::uint64_t hi, std::uint64_t lo, std::uint64_t d) {
  std::uint64_t q = 0;
  for (int i = 0; i < 64; ++i) {
    std::uint64_t carry = hi >> 63;
    hi = (hi << 1) | (lo >> 63);
    lo <<= 1;
    q <<= 1;
    if (carry != 0 || hi >= d) {
      hi -= d;
      q |= 1;
    }
  }
  return {q, hi};
}

#if defined(__SIZEOF_INT128__)
inline U128 Mul64To128(std::uint64_t a, std::uint64_t b) {
  unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
  return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
}
#if defined(__x86_64__)
// The processor divides 128 bits by 64 in one instruction where the quotient
// fits, which hi < d ensures; a 128-bit division in the language calls a
// library routine that cannot assume it.
inline QuotientRemainder Div128By64(std::uint64_t hi, std::uint64_t lo, std::uint64_t d) {
  std::uint64_t quotient, remainder;
  asm("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(lo), "d"(hi), "rm"(d));
  return {quotient, remainder};
}
#else
inline QuotientRemainder Div128By64(std::uint64_t hi, std::uint64_t lo, std::uint64_t d) {
  unsigned __int128 n = (static_cast<unsigned __int128>(hi) << 64) | lo;
  return {static_cast<std::uint64_t>(n / d), static_cast<std::uint64_t>(n % d)};
}
#endif
#else
inline U128 Mul64To128(std::uint64_t a, std::uint64_t b) { return Mul64To128Portable(a, b); }
inline QuotientRemainder Div128By64(std::uint64_t hi, std::uint64_t lo, std::uint64_t d) {
  return Div128By64Portable(hi, lo, d);
}
#endif

// Shifts (sig:extra) right by count >= 0, folding every bit shifted out of
// extra into its lowest bit ("jamming"), so rounding still sees a non-zero
// rest. Portable, always compiled like the pieces above.
inline U128 ShiftRightJamPortable(std::uint64_t sig, std::uint64_t extra, int count) {
  if (count == 0) return {sig, extra};
  if (count < 64) {
    return {sig >> count, (sig << (64 - count)) | (extra >> count) |
                              static_cast<std::uint64_t>((extra << (64 - count)) != 0)};
  }
  if (count == 64) return {0, sig | static_cast<std::uint64_t>(extra != 0)};
  if (count < 128) {
    int c = count - 64;
    return {0, (sig >> c) | static_cast<std::uint64_t>(((sig << (64 - c)) | extra) != 0)};
  }
  return {0, static_cast<std::uint64_t>((sig | extra) != 0)};
}

#if defined(__SIZEOF_INT128__)
// Counts come from exponent differences, random to a branch predictor: in
// 128 bits there is no branch. A count of 127 already leaves only "was
// anything there", as every larger one does.
inline U128 ShiftRightJam(std::uint64_t sig, std::uint64_t extra, int count) {
  unsigned __int128 x = (static_cast<unsigned __int128>(sig) << 64) | extra;
  int c = count < 127 ? count : 127;
  unsigned __int128 lost = x & ((static_cast<unsigned __int128>(1) << c) - 1);
  x = (x >> c) | static_cast<unsigned __int128>(lost != 0);
  return {static_cast<std::uint64_t>(x >> 64), static_cast<std::uint64_t>(x)};
}
// The same with nothing below sig, cheaper: bits can fall off the end only
// past a count of 64.
inline U128 ShiftRightJam(std::uint64_t sig, int count) {
  int c = count < 127 ? count : 127;
  unsigned __int128 x = (static_cast<unsigned __int128>(sig) << 64) >> c;
  std::uint64_t lost = static_cast<std::uint64_t>(c > 64) & static_cast<std::uint64_t>((sig << ((128 - c) & 63)) != 0);
  return {static_cast<std::uint64_t>(x >> 64), static_cast<std::uint64_t>(x) | lost};
}
#else
inline U128 ShiftRightJam(std::uint64_t sig, std::uint64_t extra, int count) {
  return ShiftRightJamPortable(sig, extra, count);
}
inline U128 ShiftRightJam(std::uint64_t sig, int count) { return ShiftRightJamPortable(sig, 0, count); }
#endif

inline int CountLeadingZeros(std::uint64_t v) { return std::countl_zero(v); }

}  // namespace prumer::soft

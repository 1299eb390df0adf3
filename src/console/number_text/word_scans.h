// Scans that read eight bytes at a time, and the bound they rely on: every
// byte run they are given is followed by a 0 and seven more readable bytes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "console/text_stream.h"

namespace prumer {

namespace detail {

// A word read at the 0 that bounds a run reaches at most kScanReadAhead
// bytes beyond it (input_layout.h).
static_assert(kScanReadAhead >= 7, "the word scans read up to seven bytes past the 0 after the input");

constexpr std::uint64_t kEachByte = 0x0101010101010101;

// Eight bytes from p, the first in the lowest byte whatever the processor.
inline std::uint64_t LoadWord(const unsigned char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}

// The eight bytes at p less '0' each: a digit byte becomes its value. marks
// has the top bit set in each byte that is no digit. A sum that carries into
// the next byte comes only from a byte that is marked itself, so the lowest
// mark, the first byte that is no digit, is always right.
struct DigitWord {
  std::uint64_t values;
  std::uint64_t marks;
};
inline DigitWord ScanDigitWord(const unsigned char* p) {
  std::uint64_t w = LoadWord(p) ^ (kEachByte * '0');
  return {w, ((w + kEachByte * 0x76) | w) & (kEachByte * 0x80)};
}

// The number of digits that the marks of a DigitWord leave in front: 8 when
// all eight are digits.
inline int LeadingDigits(std::uint64_t marks) { return std::countr_zero(marks) >> 3; }

// The first blank or control byte from p on. The 0 that bounds the run is
// one, so the scan stops there at the latest.
inline const unsigned char* FirstBlankOrControl(const unsigned char* p) {
  for (;; p += 8) {
    std::uint64_t w = LoadWord(p);
    // The top bit marks a byte below 0x21 (one of 0x80 or more has it clear
    // in ~w). A borrow into the next byte comes only from a marked byte, so
    // the lowest mark is always right.
    std::uint64_t marks = (w - kEachByte * 0x21) & ~w & (kEachByte * 0x80);
    if (marks != 0) return p + (std::countr_zero(marks) >> 3);
  }
}

// A token of at most 64 bytes copied out, with the 0 and the read-ahead after
// it: for a token that has no such bytes where it lies.
struct TokenCopy {
  unsigned char bytes[kMaxTokenLength + 1 + kScanReadAhead];

  const unsigned char* Take(const unsigned char* from, std::size_t size) {
    std::memcpy(bytes, from, size);
    std::memset(bytes + size, 0, sizeof bytes - size);
    return bytes;
  }
};

}  // namespace detail

}  // namespace prumer

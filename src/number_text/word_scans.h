// Scans that read several bytes at a time, and the bound they rely on:
// every byte run they are given is followed by a 0 and kScanReadAhead more
// readable bytes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "number_text/digit_run.h"
#include "platform/input_layout.h"

namespace prumer {

namespace detail {

// A sixteen-byte load at the 0 that bounds a run reaches at most
// kScanReadAhead bytes beyond it (input_layout.h).
static_assert(kScanReadAhead >= 15, "the scans read up to fifteen bytes past the 0 after the input");

// The word helpers are the digit scans' own.
using digit_run::kEachByte;
using digit_run::LoadWord;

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

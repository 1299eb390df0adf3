// One pass over the grammar of a number, shared by TextToReal and every path
// of ReadReal: it says how far a number reaches and gathers its parts.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "console/number_text/scale_by_power_of_ten.h"
#include "numeric/extended.h"

namespace prumer::detail {

// The pass reads eight bytes at a time: the bytes it is given must go on for
// seven more after the byte that bounds them.
constexpr int kSyntaxReadAhead = 7;

// Up to 19 digits, a mantissa is below 10^19 < 2^64, where each step of
// v * 10 + d is exact: a 64-bit integer gives the same bits.
constexpr int kExactDigits = 19;

// A decimal exponent beyond this changes nothing: with at most 64 mantissa
// digits, |p| > 10^6 already puts |p - f| past the scaling limit of 5120.
constexpr std::int32_t kExponentSaturation = 1000000;

struct NumberSyntax {
  const unsigned char* stop;  // the first byte that is not part of the number
  bool ok;                    // the bytes before stop form a number
  bool negative;
  std::uint64_t leading;      // the first 19 mantissa digits (all, if fewer), exactly
  const unsigned char* rest;  // the digits after those, up to restEnd (a point among them)
  const unsigned char* restEnd;
  std::int32_t exponent;      // the decimal exponent E = p - f
};

inline bool IsDigit(unsigned char c, unsigned& digit) {
  digit = static_cast<unsigned>(c - '0');
  return digit < 10;
}

constexpr std::uint64_t kPowersOfTenInteger[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The run of digits at p: its first room digits go into m; answers the end
// of the run. The runs people type are mostly of six digits or fewer, and go
// one byte at a time; past six digits the rest go eight bytes at a time.
inline const unsigned char* TakeDigits(const unsigned char* p, std::uint64_t& m, int& room) {
  constexpr int kOneByOne = 6;
  if (room >= kOneByOne) [[likely]] {
    // room counts down with every digit taken, also when the run ends here:
    // a fraction after a short integer part must find it lowered.
    for (int i = 0; i < kOneByOne; ++i, ++p) {
      std::uint64_t d = std::uint64_t{*p} - '0';
      if (d >= 10) {
        room -= i;
        return p;
      }
      m = m * 10 + d;
    }
    room -= kOneByOne;
  }
  constexpr std::uint64_t kEach = 0x0101010101010101;
  for (;;) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    w ^= kEach * '0';  // a digit byte becomes its value, 0 to 9
    // The top bit marks a byte above 9. A sum that carries into the next byte
    // comes only from a byte that is marked itself, so the lowest mark, the
    // first byte that is no digit, is always right.
    std::uint64_t marks = ((w + kEach * 0x76) | w) & (kEach * 0x80);
    int n = std::countr_zero(marks) >> 3;  // 8 when all eight are digits
    int take = n < room ? n : room;
    // The digits taken, moved to the top bytes (in two shifts, so that none
    // taken shifts by 64), then merged in pairs, fours and eights: lane i
    // becomes lane i times 10, 100 or 10^4 plus lane i + 1, and no lane
    // reaches its width.
    int half = 32 - 4 * take;
    std::uint64_t v = (w << half) << half;
    v = ((v * (10 << 8 | 1)) >> 8) & 0x00FF00FF00FF00FF;
    v = ((v * (100 << 16 | 1)) >> 16) & 0x0000FFFF0000FFFF;
    v = (v * (10000ull << 32 | 1)) >> 32;
    m = m * kPowersOfTenInteger[take] + v;
    room -= take;
    p += n;
    if (n != 8) return p;
  }
}

// p must lead to a byte that no number contains (a 0 will do), and seven
// readable bytes after it: the scans use it as their bound.
inline NumberSyntax ReadNumberSyntax(const unsigned char* p) {
  NumberSyntax r{p, false, false, 0, nullptr, nullptr, 0};
  if (*p <= '-') [[unlikely]] {  // '+' and '-' lie below every digit, '.' and 'e'
    r.negative = *p == '-';
    p += r.negative || *p == '+';
  }
  const unsigned char* afterSign = p;
  int room = kExactDigits;
  p = TakeDigits(p, r.leading, room);
  auto integerDigits = static_cast<std::int32_t>(p - afterSign);
  const unsigned char* fraction = p;
  if (*p == '.') {
    fraction = ++p;
    p = TakeDigits(p, r.leading, room);
  }
  auto fractionDigits = static_cast<std::int32_t>(p - fraction);
  if (integerDigits + fractionDigits > kExactDigits) [[unlikely]] {
    r.rest = integerDigits > kExactDigits ? afterSign + kExactDigits : fraction + (kExactDigits - integerDigits);
    r.restEnd = p;
  }
  r.ok = p != afterSign;  // a sign alone is no number; an exponent alone is
  std::int32_t exponent = 0;
  unsigned d;
  if ((*p | 0x20) == 'e') {
    const unsigned char* q = p + 1;
    bool exponentNegative = *q == '-';
    q += exponentNegative || *q == '+';
    if (!IsDigit(*q, d)) {  // an exponent letter needs a digit
      r.ok = false;
      r.stop = q;
      return r;
    }
    for (; IsDigit(*q, d); ++q) {
      if (exponent < kExponentSaturation) exponent = exponent * 10 + static_cast<std::int32_t>(d);
    }
    if (exponentNegative) exponent = -exponent;
    r.ok = true;
    p = q;
  }
  r.stop = p;
  r.exponent = exponent - fractionDigits;
  return r;
}

// Every mantissa digit, unsigned and unscaled: the first 19 exactly, each
// further one (from rest to restEnd) as v = v * 10 + d rounded in extended.
// Below 10^64 nothing leaves the range.
inline Extended MantissaOf(std::uint64_t leading, const unsigned char* rest, const unsigned char* restEnd) {
  Extended v = FromUint64(leading);
  for (const unsigned char* p = rest; p != restEnd; ++p) {
    unsigned d;
    if (IsDigit(*p, d)) v = AddInRange(MulInRange(v, PowersOfTenLow[1]), FromUint64(d));
  }
  return v;
}
inline Extended MantissaOf(const NumberSyntax& r) { return MantissaOf(r.leading, r.rest, r.restEnd); }

// The first table step of ScaleByPowerOfTen, alone, for |exponent| < 32.
// With a mantissa below 10^65 it cannot leave the range.
inline Extended ScaleMantissa(Extended v, std::int32_t exponent) {
  return MulOrDivInRange(v, PowersOfTenLow[exponent < 0 ? -exponent : exponent], exponent < 0);
}

struct NumberValue {
  Extended value;
  bool overflow;
};

// Every number with an exponent of 32 or more in magnitude. (The parts come
// one by one, so that the usual path can keep them in registers.)
NumberValue ValueOfInGeneral(std::uint64_t leading, const unsigned char* rest, const unsigned char* restEnd,
                             std::int32_t exponent, bool negative);

// The value of a number: the mantissa scaled by its exponent, then signed.
// The usual number has an exponent below 32 in magnitude: its value goes
// from the digits to the caller in one chain of the processor's own steps,
// kept in its registers (a mantissa of at most 19 digits on a path of its
// own, so that no step of the longer one's loop lies on it).
inline NumberValue ValueOf(const NumberSyntax& r) {
  if (r.exponent > -32 && r.exponent < 32) {
    if (r.rest == nullptr) return {NegateIf(ScaleMantissa(FromUint64(r.leading), r.exponent), r.negative), false};
    return {NegateIf(ScaleMantissa(MantissaOf(r), r.exponent), r.negative), false};
  }
  return ValueOfInGeneral(r.leading, r.rest, r.restEnd, r.exponent, r.negative);
}

}  // namespace prumer::detail

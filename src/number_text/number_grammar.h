// The grammar pass: where a number ends, and its parts. No arithmetic on the
// value happens here (see number_value.h).
#pragma once

#include <cstdint>

#include "number_text/digit_run.h"

namespace prumer::detail {

// Up to 19 digits, a mantissa is below 10^19 < 2^64, where each step of
// v * 10 + d is exact: a 64-bit integer gives the same bits.
constexpr int kExactDigits = 19;

// A decimal exponent beyond this changes nothing: with at most 64 mantissa
// digits, |p| > 10^6 already puts |p - f| past the scaling limit of 5120.
constexpr std::int32_t kExponentSaturation = 1000000;

struct NumberParts {
  // The first byte that is not part of the number; where ok is false, the
  // byte where the number could not go on.
  const unsigned char* stop;
  bool ok;                    // the bytes before stop form a number
  bool negative;
  std::uint64_t leading;      // the first 19 mantissa digits (all, if fewer), exactly
  const unsigned char* rest;  // the digits after those, up to restEnd (a point among them); null if none
  const unsigned char* restEnd;
  std::int32_t exponent;      // the decimal exponent E = p - f
  // The number people type most, whose value takes one step: ok, no minus,
  // at most seven digits (exact in a double), an exponent of at most four
  // bytes, and |E| below 32, within the first table of powers of ten.
  bool usual;
};

inline bool IsDigit(unsigned char c, unsigned& digit) {
  digit = static_cast<unsigned>(c - '0');
  return digit < 10;
}

// A run that goes on past 24 bytes, from where the word scans stopped: the
// rest one byte at a time, rare enough. Digits past the 19th stay in place
// for the value stage.
inline const unsigned char* TakeRestOfRun(const unsigned char* p, NumberParts& r, int digits, bool point,
                                          std::int32_t& fractionDigits) {
  for (;; ++p) {
    unsigned d;
    if (IsDigit(*p, d)) {
      if (digits < kExactDigits) {
        r.leading = r.leading * 10 + d;
      } else if (r.rest == nullptr) {
        r.rest = p;
      }
      ++digits;
      fractionDigits += point;
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (r.rest != nullptr) r.restEnd = p;
  return p;
}

// A run that fills the first scan's sixteen bytes goes on in one word: the
// digits of a mantissa of up to 24, the first 19 of them into leading.
inline const unsigned char* TakeRunTail(const unsigned char* p, NumberParts& r, int digits, bool point,
                                        std::int32_t& fractionDigits) {
  DigitRunWord tail = ScanDigitTailWord(p, !point);
  int room = kExactDigits - digits;  // 3 or 4
  int take = tail.digits < room ? tail.digits : room;
  r.leading = r.leading * digit_run::kPowersOfTen[take] + ValueOfDigits(tail.values, take);
  if (tail.digits > room) {
    // The byte of the tail's digit number room, past the point if it came first.
    r.rest = p + room + (tail.pointAt >= 0 && tail.pointAt <= room);
    r.restEnd = p + tail.length;
  }
  if (point) {
    fractionDigits += tail.digits;
  } else if (tail.pointAt >= 0) {
    fractionDigits = tail.length - 1 - tail.pointAt;
    point = true;
  }
  p += tail.length;
  if (tail.length < 8) [[likely]]
    return p;
  return TakeRestOfRun(p, r, digits + tail.digits, point, fractionDigits);
}

// A run of eight digits or more, from its start: sixteen bytes in one pass,
// then the tail.
inline const unsigned char* TakeLongRun(const unsigned char* p, NumberParts& r, std::int32_t& fractionDigits) {
  DigitRun run = ScanDigitRun(p);
  r.leading = run.value;
  fractionDigits = run.pointAt < 0 ? 0 : run.length - 1 - run.pointAt;
  p += run.length;
  if (run.length < 16) return p;
  return TakeRunTail(p, r, run.digits, run.pointAt >= 0, fractionDigits);
}

// The exponent after its letter: an optional sign and at least one digit.
// Its value saturates, so that no length of digits can wrap it.
struct ExponentPart {
  const unsigned char* stop;  // past the digits; where ok is false, where a digit was wanted
  std::int32_t value;
  bool ok;
};
inline ExponentPart TakeExponent(const unsigned char* p) {
  bool negative = *p == '-';
  p += negative || *p == '+';
  unsigned d;
  if (!IsDigit(*p, d)) return {p, 0, false};
  std::int32_t value = 0;
  for (; IsDigit(*p, d); ++p) {
    if (value < kExponentSaturation) value = value * 10 + static_cast<std::int32_t>(d);
  }
  return {p, negative ? -value : value, true};
}

// p must lead to a byte that no number contains (a 0 will do), with fifteen
// readable bytes after it: the scans use it as their bound. The first step
// takes the numbers people type most, up to seven digits with a point among
// them, in one word and the next; a longer run starts again with the
// sixteen-byte scan.
[[gnu::always_inline]] inline NumberParts ParseNumber(const unsigned char* p) {
  NumberParts r{p, false, false, 0, nullptr, nullptr, 0, false};
  if (*p <= '-') [[unlikely]] {  // '+' and '-' lie below every digit, '.' and 'e'
    r.negative = *p == '-';
    p += r.negative || *p == '+';
  }
  const unsigned char* afterSign = p;
  DigitWord w = ScanDigitWord(p);
  std::int32_t fractionDigits = 0;
  bool few = false;
  if (w.marks != 0) [[likely]] {  // the run ends within the word
    int integerDigits = LeadingDigits(w.marks);
    const unsigned char* end = p + integerDigits;
    // The word after the first byte that is no digit is read whether that
    // byte is a point or not: lines with and without a point come in any
    // order, and a branch on it would be missed half the time. It lies
    // within the bound, that byte being at most the eighth.
    bool point = *end == '.';
    DigitWord f = ScanDigitWord(end + 1);
    int fraction = LeadingDigits(f.marks | !point);  // no digits without a point
    // One digit at least: a point alone takes the longer way.
    few = static_cast<unsigned>(integerDigits + fraction - 1) < 7;
    if (few) [[likely]] {
      // The fraction's digits right after the integer part's; without a
      // point, what lies there is no digit that counts.
      int shift = 8 * integerDigits;
      r.leading = ValueOfFewDigits((w.values & ((std::uint64_t{1} << shift) - 1)) | (f.values << shift),
                                   integerDigits + fraction);
      fractionDigits = fraction;
      p = end + point + fraction;
      r.ok = true;
    }
  }
  if (!few) {
    p = TakeLongRun(afterSign, r, fractionDigits);
    // A sign alone is no number; a point alone is zero, and so is an
    // exponent alone, whose digits the exponent's test below checks.
    r.ok = p != afterSign;
  }
  bool usual = few && !r.negative;
  if ((*p | 0x20) == 'e') {
    ExponentPart e = TakeExponent(p + 1);
    r.stop = e.stop;
    r.ok = e.ok;
    if (!e.ok) return r;
    r.exponent = e.value - fractionDigits;
    // An exponent of at most four bytes: a usual number is at most 13 long.
    r.usual = usual && e.stop - p <= 4 && r.exponent > -32 && r.exponent < 32;
    p = e.stop;
  } else {
    r.exponent = -fractionDigits;
    r.usual = usual;
  }
  r.stop = p;
  return r;
}

}  // namespace prumer::detail

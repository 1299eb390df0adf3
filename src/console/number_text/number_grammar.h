// The grammar pass: where a number ends, and its parts. No arithmetic on the
// value happens here (see number_value.h).
#pragma once

#include <cstdint>

#include "console/number_text/word_scans.h"
#include "number_text/digit_run.h"

namespace prumer::detail {

// Up to 19 digits, a mantissa is below 10^19 < 2^64, where each step of
// v * 10 + d is exact: a 64-bit integer gives the same bits.
constexpr int kExactDigits = 19;

// A decimal exponent beyond this changes nothing: with at most 64 mantissa
// digits, |p| > 10^6 already puts |p - f| past the scaling limit of 5120.
constexpr std::int32_t kExponentSaturation = 1000000;

struct NumberParts {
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

// The digit-word merges, shared with the digit-run scan.
using digit_run::MergeDigitLanes;
using digit_run::ValueOfDigits;

// ValueOfDigits for 1 to 8 digits, in one shift.
inline std::uint64_t ValueOfSomeDigits(std::uint64_t values, int count) {
  return MergeDigitLanes(values << (64 - 8 * count));
}

// The run of digits at p: its first room digits go into m; answers the end
// of the run. room counts the digits that m can still take exactly; this
// function alone lowers it, by every digit it takes, also when the run ends
// here: a fraction after a short integer part must find it lowered.
// The runs people type are mostly of six digits or fewer, and go one byte at
// a time; past six digits the rest go eight bytes at a time.
inline const unsigned char* TakeDigits(const unsigned char* p, std::uint64_t& m, int& room) {
  constexpr int kOneByOne = 6;
  if (room >= kOneByOne) [[likely]] {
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
  for (;;) {
    DigitWord w = ScanDigitWord(p);
    int n = LeadingDigits(w.marks);
    int take = n < room ? n : room;
    m = m * kPowersOfTenInteger[take] + ValueOfDigits(w.values, take);
    room -= take;
    p += n;
    if (n != 8) return p;
  }
}

// p must lead to a byte that no number contains (a 0 will do), and seven
// readable bytes after it: the scans use it as their bound.
[[gnu::always_inline]] inline NumberParts ParseNumber(const unsigned char* p) {
  NumberParts r{p, false, false, 0, nullptr, nullptr, 0};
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

// The numbers people type most: no sign, at most eight digits with or
// without a point among them, so that the digits lie in one word and the
// next and take one conversion, and at most a two-digit exponent that leaves
// E within the first table of powers of ten. ok is false for every other
// token, which then goes through ParseNumber; the other fields are then
// unset.
struct ShortNumber {
  const unsigned char* stop;
  std::uint64_t digits;  // every mantissa digit, exactly: below 10^8
  std::int32_t exponent;  // E = p - f, above -32 and below 32
  bool ok;
};

// Bounded like ParseNumber. Where ok, ParseNumber gives the same stop, a
// leading of digits, the same exponent and no further digits.
[[gnu::always_inline]] inline ShortNumber ParseShortNumber(const unsigned char* p) {
  ShortNumber r{nullptr, 0, 0, false};
  DigitWord w = ScanDigitWord(p);
  int integerRun = LeadingDigits(w.marks);
  if (integerRun == 8) return r;
  p += integerRun;
  int fractionRun = 0;
  if (*p == '.') {
    ++p;
    DigitWord f = ScanDigitWord(p);
    fractionRun = LeadingDigits(f.marks);
    if (integerRun + fractionRun > 8) return r;
    // The fraction's digits right after the integer part's, in one word.
    w.values = (w.values & ((std::uint64_t{1} << (8 * integerRun)) - 1)) | (f.values << (8 * integerRun));
    p += fractionRun;
  }
  if (integerRun + fractionRun == 0) return r;
  r.digits = ValueOfSomeDigits(w.values, integerRun + fractionRun);
  r.exponent = -fractionRun;
  if ((*p | 0x20) == 'e') {
    const unsigned char* q = p + 1;
    bool exponentNegative = *q == '-';
    q += exponentNegative || *q == '+';
    unsigned d;
    if (!IsDigit(*q, d)) return r;
    std::int32_t exponent = static_cast<std::int32_t>(d);
    ++q;
    if (IsDigit(*q, d)) {
      exponent = exponent * 10 + static_cast<std::int32_t>(d);
      ++q;
      if (IsDigit(*q, d)) return r;
    }
    r.exponent += exponentNegative ? -exponent : exponent;
    if (r.exponent <= -32 || r.exponent >= 32) return r;
    p = q;
  }
  r.stop = p;
  r.ok = true;
  return r;
}

// The longer numbers that come pasted from elsewhere: no sign, at most 20
// digits with or without a point among them, and at most a two-digit
// exponent that leaves E within the first two tables' steps. ok is false for
// every other token, which then goes through ParseNumber; the other fields
// are then unset.
constexpr std::int32_t kPlainExponentLimit = 60;

struct PlainNumber {
  // Where ok, the first byte that is not part of the number. Otherwise the
  // byte where a number could not go on (the 0 after the buffered input
  // among them), or null where the form was given up for another reason.
  const unsigned char* stop;
  std::uint64_t leading;  // the first 19 mantissa digits (all, if fewer), exactly
  std::int32_t last;      // the 20th digit, or -1 when there are 19 or fewer
  std::int32_t exponent;  // E = p - f, above -60 and below 60
  bool ok;
};

// The run of digits at p, eight bytes at a time: its digits go into m while
// room (shared by the integer and the fraction part) lasts, one more into
// last. Answers the end of the run, or null for a run with still more.
inline const unsigned char* TakePlainDigits(const unsigned char* p, std::uint64_t& m, int& room,
                                            std::int32_t& last) {
  for (;;) {
    DigitWord w = ScanDigitWord(p);
    int n = LeadingDigits(w.marks);
    int take = n < room ? n : room;
    m = m * kPowersOfTenInteger[take] + ValueOfDigits(w.values, take);
    if (n != take) [[unlikely]] {
      if (n - take > 1 || last >= 0) return nullptr;
      last = static_cast<std::int32_t>((w.values >> (8 * take)) & 0xFF);
    }
    room -= take;
    p += n;
    if (n != 8) return p;
  }
}

// Bounded like ParseNumber. Where ok, ParseNumber gives the same stop, a
// leading of leading, one further digit (last) or none, and the same
// exponent.
[[gnu::always_inline]] inline PlainNumber ParsePlainNumber(const unsigned char* p) {
  PlainNumber r{nullptr, 0, -1, 0, false};
  const unsigned char* start = p;
  int room = kExactDigits;
  // Up to two whole words of digits first, with no room to count: the
  // usual long mantissa. (A word after one with a non-digit could lie
  // beyond the bytes readable after the input.)
  DigitWord w = ScanDigitWord(p);
  bool runTaken = false;
  if (w.marks == 0) {
    r.leading = MergeDigitLanes(w.values);
    p += 8;
    w = ScanDigitWord(p);
    room -= 8;
    if (w.marks == 0) {
      r.leading = r.leading * kPowersOfTenInteger[8] + MergeDigitLanes(w.values);
      p += 8;
      // Sixteen digits: the form has room for three more and a last one,
      // so the run ends in the next word.
      w = ScanDigitWord(p);
      int n = LeadingDigits(w.marks);
      if (n > 4) return r;
      int take = n < 3 ? n : 3;
      r.leading = r.leading * kPowersOfTenInteger[take] + ValueOfDigits(w.values, take);
      if (n == 4) r.last = static_cast<std::int32_t>((w.values >> 24) & 0xFF);
      room = 3 - take;
      p += n;
      runTaken = true;
    }
  }
  if (!runTaken) {
    p = TakePlainDigits(p, r.leading, room, r.last);
    if (p == nullptr) return r;
  }
  auto integerDigits = static_cast<std::int32_t>(p - start);
  const unsigned char* fraction = p;
  if (*p == '.') {
    fraction = ++p;
    p = TakePlainDigits(p, r.leading, room, r.last);
    if (p == nullptr) return r;
  }
  auto fractionDigits = static_cast<std::int32_t>(p - fraction);
  if (integerDigits + fractionDigits == 0) {  // "" or "."
    r.stop = p;
    return r;
  }
  r.exponent = -fractionDigits;
  if ((*p | 0x20) == 'e') {
    const unsigned char* q = p + 1;
    bool exponentNegative = *q == '-';
    q += exponentNegative || *q == '+';
    unsigned d;
    if (!IsDigit(*q, d)) {
      r.stop = q;
      return r;
    }
    std::int32_t exponent = static_cast<std::int32_t>(d);
    ++q;
    if (IsDigit(*q, d)) {
      exponent = exponent * 10 + static_cast<std::int32_t>(d);
      ++q;
      if (IsDigit(*q, d)) return r;
    }
    r.exponent += exponentNegative ? -exponent : exponent;
    p = q;
  }
  if (r.exponent <= -kPlainExponentLimit || r.exponent >= kPlainExponentLimit) return r;
  r.stop = p;
  r.ok = true;
  return r;
}

}  // namespace prumer::detail

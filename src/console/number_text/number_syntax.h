// One pass over the grammar of a number, shared by TextToReal and the fast
// path of ReadReal: it says how far a number reaches and gathers its parts.
#pragma once

#include <cstdint>

#include "console/number_text/scale_by_power_of_ten.h"
#include "numeric/extended.h"

namespace prumer::detail {

// The mantissa of more than 19 digits, each digit as v = v * 10 + d rounded
// in extended, the integer digits first.
Extended AccumulateLongMantissa(const unsigned char* integer, const unsigned char* integerEnd,
                                const unsigned char* fraction, const unsigned char* fractionEnd);

// A decimal exponent beyond this changes nothing: with at most 64 mantissa
// digits, |p| > 10^6 already puts |p - f| past the scaling limit of 5120.
constexpr std::int32_t kExponentSaturation = 1000000;

struct NumberSyntax {
  const unsigned char* stop;  // the first byte that is not part of the number
  bool ok;                    // the bytes before stop form a number
  bool negative;
  Extended mantissa;          // every mantissa digit, unsigned and unscaled
  std::int32_t exponent;      // the decimal exponent E = p - f
};

inline bool IsDigit(unsigned char c, unsigned& digit) {
  digit = static_cast<unsigned>(c - '0');
  return digit < 10;
}

// p must lead to a byte that no number contains (a 0 will do) before the
// bytes run out: the scans use it as their bound.
inline NumberSyntax ReadNumberSyntax(const unsigned char* p) {
  NumberSyntax r{p, false, *p == '-', {0, 0}, 0};
  p += r.negative || *p == '+';
  const unsigned char* afterSign = p;
  // Up to 19 digit characters the mantissa is below 10^19 < 2^64, where
  // each step of v * 10 + d is exact: a 64-bit integer gives the same bits.
  std::uint64_t m = 0;
  unsigned d;
  while (IsDigit(*p, d)) {
    m = m * 10 + d;
    ++p;
  }
  const unsigned char* integerEnd = p;
  const unsigned char* fraction = p;
  if (*p == '.') {
    fraction = ++p;
    while (IsDigit(*p, d)) {
      m = m * 10 + d;
      ++p;
    }
  }
  auto fractionDigits = static_cast<std::int32_t>(p - fraction);
  r.mantissa = (integerEnd - afterSign) + fractionDigits <= 19
                   ? FromUint64(m)
                   : AccumulateLongMantissa(afterSign, integerEnd, fraction, p);
  r.ok = p != afterSign;  // a sign alone is no number; an exponent alone is
  std::int32_t exponent = 0;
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

struct NumberValue {
  Extended value;
  bool overflow;
};

// The value of a number: the mantissa scaled by its exponent, then signed.
inline NumberValue ValueOf(const NumberSyntax& r) {
  Scaled scaled{r.mantissa, false};
  if (!IsZero(r.mantissa)) scaled = ScaleByPowerOfTen(r.mantissa, r.exponent);
  return {r.negative ? Negate(scaled.value) : scaled.value, scaled.overflow};
}

}  // namespace prumer::detail

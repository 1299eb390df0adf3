// One pass over the grammar of a number, shared by TextToReal and the fast
// path of ReadReal: it says how far a number reaches and gathers its parts.
#pragma once

#include <cstdint>

#include "console/powers_of_ten.h"
#include "console/scale.h"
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

inline NumberSyntax ReadNumberSyntax(const unsigned char* p, const unsigned char* end) {
  NumberSyntax r{p, false, false, {0, 0}, 0};
  if (p < end && (*p == '+' || *p == '-')) {
    r.negative = *p == '-';
    ++p;
  }
  const unsigned char* afterSign = p;
  // Up to 19 digit characters the mantissa is below 10^19 < 2^64, where
  // each step of v * 10 + d is exact: a 64-bit integer gives the same bits.
  std::uint64_t m = 0;
  unsigned d;
  while (p < end && IsDigit(*p, d)) {
    m = m * 10 + d;
    ++p;
  }
  const unsigned char* integerEnd = p;
  const unsigned char* fraction = p;
  std::int32_t fractionDigits = 0;
  if (p < end && *p == '.') {
    fraction = ++p;
    while (p < end && IsDigit(*p, d)) {
      m = m * 10 + d;
      ++p;
    }
    fractionDigits = static_cast<std::int32_t>(p - fraction);
  }
  if ((integerEnd - afterSign) + fractionDigits <= 19) {
    r.mantissa = FromUint64(m);
  } else {
    r.mantissa = AccumulateLongMantissa(afterSign, integerEnd, fraction, p);
  }
  std::int32_t exponent = 0;
  if (p < end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool exponentNegative = false;
    if (p < end && (*p == '+' || *p == '-')) {
      exponentNegative = *p == '-';
      ++p;
    }
    if (p == end || !IsDigit(*p, d)) {  // an exponent letter needs a digit
      r.stop = p;
      return r;
    }
    for (; p < end && IsDigit(*p, d); ++p) {
      if (exponent < kExponentSaturation) exponent = exponent * 10 + static_cast<std::int32_t>(d);
    }
    if (exponentNegative) exponent = -exponent;
  }
  r.stop = p;
  r.ok = p != afterSign;  // a sign alone is no number
  r.exponent = exponent - fractionDigits;
  return r;
}

struct NumberValue {
  Extended value;
  bool overflow;
};

// The value of a number: the mantissa scaled by its exponent, then signed.
inline NumberValue ValueOf(const NumberSyntax& r) {
  Extended v = r.mantissa;
  bool overflow = false;
  if (!IsZero(v) && r.exponent != 0) {
    if (r.exponent > 0 && r.exponent < 32) {
      v = Mul(v, PowersOfTenLow[r.exponent]);  // the whole of the scaling below 10^32
    } else if (r.exponent < 0 && r.exponent > -32) {
      v = Div(v, PowersOfTenLow[-r.exponent]);
    } else {
      Scaled scaled = ScaleByPowerOfTen(v, r.exponent);
      v = scaled.value;
      overflow = scaled.overflow;
    }
  }
  return {r.negative ? Negate(v) : v, overflow};
}

}  // namespace prumer::detail

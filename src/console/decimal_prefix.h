// The leading part of a token, "[sign] digits [. digits]", read in one pass.
#pragma once

#include <cstdint>

#include "console/powers_of_ten.h"
#include "numeric/extended.h"

namespace prumer::detail {

struct DecimalPrefix {
  const unsigned char* stop;  // the first byte not taken
  std::uint64_t mantissa;     // exact while digits <= 19
  int digits;                 // mantissa digits, integer and fraction
  int fractionDigits;
  bool negative;
  bool empty;                 // nothing but a sign (or nothing at all)
};

inline DecimalPrefix ReadDecimalPrefix(const unsigned char* p, const unsigned char* end) {
  DecimalPrefix r{p, 0, 0, 0, false, true};
  if (p < end && (*p == '-' || *p == '+')) {
    r.negative = *p == '-';
    ++p;
  }
  const unsigned char* start = p;
  std::uint64_t m = 0;
  unsigned d;
  while (p < end && (d = static_cast<unsigned>(*p - '0')) < 10) {
    m = m * 10 + d;
    ++p;
  }
  int digits = static_cast<int>(p - start);
  if (p < end && *p == '.') {
    const unsigned char* fraction = ++p;
    while (p < end && (d = static_cast<unsigned>(*p - '0')) < 10) {
      m = m * 10 + d;
      ++p;
    }
    r.fractionDigits = static_cast<int>(p - fraction);
    digits += r.fractionDigits;
  }
  r.stop = p;
  r.mantissa = m;
  r.digits = digits;
  r.empty = p == start;
  return r;
}

// The value of a prefix of at most 19 digits with no exponent after it: the
// integer converts exactly, and the fraction scales in one step of the low
// table, as the three-step scaling does for exponents below 32.
inline Extended SimpleDecimalValue(const DecimalPrefix& r) {
  Extended v = FromUint64(r.mantissa);
  if (r.mantissa != 0 && r.fractionDigits != 0) v = Div(v, PowersOfTenLow[r.fractionDigits]);
  return r.negative ? Negate(v) : v;
}

}  // namespace prumer::detail

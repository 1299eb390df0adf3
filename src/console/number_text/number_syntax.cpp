/*
 * Builds one unscaled mantissa from the digits on both sides of the point, integer digits first;
 * the point's place is not recorded in the result.
 */
#include "console/number_text/number_syntax.h"

#include <algorithm>
#include <cstddef>

namespace prumer {

namespace detail {

Extended AccumulateLongMantissa(const unsigned char* integer, const unsigned char* integerEnd,
                                const unsigned char* fraction, const unsigned char* fractionEnd) {
  // The first 19 digits exactly, as an integer; the rest one extended step each.
  std::uint64_t exact = 0;
  // Advances the caller's own pointer, so the loops below resume at the first digit not yet taken.
  auto takeExactly = [&exact](const unsigned char*& p, std::ptrdiff_t count) {
    for (const unsigned char* stop = p + count; p < stop; ++p) exact = exact * 10 + static_cast<unsigned>(*p - '0');
  };
  std::ptrdiff_t fromInteger = std::min<std::ptrdiff_t>(integerEnd - integer, 19);
  takeExactly(integer, fromInteger);
  // With 17 integer digits the fraction gives at most 2 here; with 19 or more, none.
  takeExactly(fraction, std::min<std::ptrdiff_t>(fractionEnd - fraction, 19 - fromInteger));
  Extended v = FromUint64(exact);
  auto step = [&v](unsigned char digit) {
    v = Add(Mul(v, PowersOfTenLow[1]), FromUint64(static_cast<unsigned>(digit - '0')));
  };
  for (; integer < integerEnd; ++integer) step(*integer);
  for (; fraction < fractionEnd; ++fraction) step(*fraction);
  return v;
}

}  // namespace detail

}  // namespace prumer

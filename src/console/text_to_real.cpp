#include "console/text_to_real.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "console/number_syntax.h"

namespace prumer {

namespace detail {

Extended AccumulateLongMantissa(const unsigned char* integer, const unsigned char* integerEnd,
                                const unsigned char* fraction, const unsigned char* fractionEnd) {
  // The first 19 digits exactly, as an integer; the rest one extended step each.
  std::uint64_t exact = 0;
  auto takeExactly = [&exact](const unsigned char*& p, std::ptrdiff_t count) {
    for (const unsigned char* stop = p + count; p < stop; ++p) exact = exact * 10 + static_cast<unsigned>(*p - '0');
  };
  std::ptrdiff_t fromInteger = std::min<std::ptrdiff_t>(integerEnd - integer, 19);
  takeExactly(integer, fromInteger);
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

namespace {
constexpr std::size_t kLocalToken = 64;
}

TextToRealResult TextToReal(std::string_view token) {
  // The grammar pass needs a byte after the token that no number contains.
  // Tokens from a stream hold at most 64 bytes; longer ones go to the heap.
  unsigned char local[kLocalToken + 1];
  std::string longer;
  const unsigned char* begin = local;
  if (token.size() <= kLocalToken) {
    std::memcpy(local, token.data(), token.size());
    local[token.size()] = 0;
  } else {
    longer.assign(token);
    begin = reinterpret_cast<const unsigned char*>(longer.c_str());
  }
  detail::NumberSyntax syntax = detail::ReadNumberSyntax(begin);
  if (!syntax.ok || syntax.stop != begin + token.size()) return {syntax.mantissa, false, false};
  detail::NumberValue v = detail::ValueOf(syntax);
  return {v.value, true, v.overflow};
}

}  // namespace prumer

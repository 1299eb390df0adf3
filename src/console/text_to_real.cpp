#include "console/text_to_real.h"

#include "console/number_syntax.h"

namespace prumer {

namespace detail {

Extended AccumulateLongMantissa(const unsigned char* integer, const unsigned char* integerEnd,
                                const unsigned char* fraction, const unsigned char* fractionEnd) {
  // The first 19 digits exactly, as an integer; the rest one extended step each.
  std::uint64_t exact = 0;
  int left = 19;
  const unsigned char* p = integer;
  const unsigned char* q = fraction;
  for (; p < integerEnd && left > 0; ++p, --left) exact = exact * 10 + static_cast<unsigned>(*p - '0');
  if (p == integerEnd) {
    for (; q < fractionEnd && left > 0; ++q, --left) exact = exact * 10 + static_cast<unsigned>(*q - '0');
  }
  Extended v = FromUint64(exact);
  for (; p < integerEnd; ++p) v = Add(Mul(v, PowersOfTenLow[1]), FromUint64(static_cast<unsigned>(*p - '0')));
  for (; q < fractionEnd; ++q) v = Add(Mul(v, PowersOfTenLow[1]), FromUint64(static_cast<unsigned>(*q - '0')));
  return v;
}

}  // namespace detail

TextToRealResult TextToReal(std::string_view token) {
  const auto* begin = reinterpret_cast<const unsigned char*>(token.data());
  detail::NumberSyntax syntax = detail::ReadNumberSyntax(begin, begin + token.size());
  if (!syntax.ok || syntax.stop != begin + token.size()) return {syntax.mantissa, false, false};
  detail::NumberValue v = detail::ValueOf(syntax);
  return {v.value, true, v.overflow};
}

}  // namespace prumer

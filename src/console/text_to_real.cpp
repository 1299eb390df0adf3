#include "console/text_to_real.h"

#include "console/number_syntax.h"

#include <initializer_list>

namespace prumer {

namespace detail {

Extended AccumulateLongMantissa(const unsigned char* integer, const unsigned char* integerEnd,
                                const unsigned char* fraction, const unsigned char* fractionEnd) {
  std::uint64_t exact = 0;
  int count = 0;
  Extended v{0, 0};
  for (const unsigned char* part : {integer, fraction}) {
    const unsigned char* partEnd = part == integer ? integerEnd : fractionEnd;
    for (const unsigned char* p = part; p < partEnd; ++p) {
      auto digit = static_cast<unsigned>(*p - '0');
      if (count < 19) {
        exact = exact * 10 + digit;
        if (++count == 19) v = FromUint64(exact);
      } else {
        v = Add(Mul(v, PowersOfTenLow[1]), FromUint64(digit));
      }
    }
  }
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

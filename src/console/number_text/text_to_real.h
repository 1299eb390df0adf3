// Converting a token to an extended, by the token grammar: the one
// conversion behind every path of ReadReal.
#pragma once

#include <string_view>

#include "console/number_text/number_grammar.h"
#include "console/number_text/number_value.h"
#include "numeric/extended.h"

namespace prumer {

struct TextToRealResult {
  Extended value;  // not a number: the mantissa digits before the failing character, unsigned and unscaled
  bool ok;         // the token is a number
  bool overflow;   // a number beyond the extended range
};

// The token that ends at tokenEnd, whose grammar pass gave parts: a number
// only when the pass took every byte of it. Inline, so that in the usual
// case the value stays in the processor's registers for the caller.
[[gnu::always_inline]] inline TextToRealResult TextToReal(const detail::NumberParts& parts,
                                                          const unsigned char* tokenEnd) {
  if (!parts.ok || parts.stop != tokenEnd) [[unlikely]]
    return {detail::MantissaOf(parts), false, false};
  detail::NumberValue v = detail::ValueOf(parts);
  return {v.value, true, v.overflow};
}

// A short number (see ParseShortNumber), by the same steps as the first
// form takes for its parts. Its value is below 10^40, far inside the double
// range. Its digits as they stand, with no exponent, are exact: the step by
// 10^0 would give them back unchanged.
[[gnu::always_inline]] inline TextToRealResult TextToReal(const detail::ShortNumber& number) {
  if (number.exponent == 0) return {FromUint64(number.digits), true, false};
  return {detail::ScaleMantissa(FromUint64(number.digits), number.exponent), true, false};
}

// A plain number (see ParsePlainNumber), likewise: below 10^80, far inside
// the double range.
[[gnu::always_inline]] inline TextToRealResult TextToReal(const detail::PlainNumber& number) {
  return {detail::ScaleMantissaInTwoSteps(detail::MantissaOfPlain(number.leading, number.last), number.exponent),
          true, false};
}

// The same two forms stored into a double, as ToDoubleInRange(TextToReal(
// number).value) stores them, with the last rounding of the value and the
// store's in one pass. A short number's digits with no exponent are below
// 10^8: exact in a double.
[[gnu::always_inline]] inline double TextToDouble(const detail::ShortNumber& number) {
  if (number.exponent == 0) return static_cast<double>(number.digits);
  return detail::StoreScaledMantissa(FromUint64(number.digits), number.exponent);
}

[[gnu::always_inline]] inline double TextToDouble(const detail::PlainNumber& number) {
  return detail::StoreScaledMantissaInTwoSteps(detail::MantissaOfPlain(number.leading, number.last),
                                               number.exponent);
}

// Only the first 64 bytes of a longer text count, as when a stream is read.
TextToRealResult TextToReal(std::string_view token);

}  // namespace prumer

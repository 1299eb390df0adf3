// Converting a token to an extended, by the token grammar: the one
// conversion behind every path of ReadReal.
#pragma once

#include <string_view>

#include "number_text/number_grammar.h"
#include "number_text/number_value.h"
#include "numeric/extended.h"

namespace prumer {

struct TextToRealResult {
  Extended value;  // not a number: the mantissa digits before the failing character, unsigned and unscaled
  bool ok;         // the token is a number
  bool overflow;   // a number beyond the extended range
};

namespace detail {

// The token that ends at tokenEnd, whose grammar pass gave parts: a number
// only when the pass took every byte of it. Inline, so that in the usual
// case the value stays in the processor's registers for the caller.
[[gnu::always_inline]] inline TextToRealResult PartsToReal(const NumberParts& parts, const unsigned char* tokenEnd) {
  if (!parts.ok || parts.stop != tokenEnd) [[unlikely]]
    return {MantissaOf(parts), false, false};
  NumberValue v = ValueOf(parts);
  return {v.value, true, v.overflow};
}

}  // namespace detail

// Only the first 64 bytes of a longer text count, as when a stream is read.
TextToRealResult TextToReal(std::string_view token);

}  // namespace prumer

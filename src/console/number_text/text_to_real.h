// Converting a token to an extended, by the token grammar.
#pragma once

#include <string_view>

#include "numeric/extended.h"

namespace prumer {

struct TextToRealResult {
  Extended value;  // not a number: the mantissa digits before the failing character, unsigned and unscaled
  bool ok;         // the token is a number
  bool overflow;   // a number beyond the extended range
};

TextToRealResult TextToReal(std::string_view token);

}  // namespace prumer

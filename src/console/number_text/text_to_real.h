// Converting a token to an extended, by the token grammar.
#pragma once

#include <string_view>

#include "numeric/extended.h"

namespace prumer {

// The longest token: a stream never takes more bytes into one.
constexpr int kMaxTokenLength = 64;

struct TextToRealResult {
  Extended value;  // not a number: the mantissa digits before the failing character, unsigned and unscaled
  bool ok;         // the token is a number
  bool overflow;   // a number beyond the extended range
};

// Only the first 64 bytes of a longer text count, as when a stream is read.
TextToRealResult TextToReal(std::string_view token);

}  // namespace prumer

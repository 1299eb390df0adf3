// Converting a token to an extended, by the token grammar.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "console/number_text/number_syntax.h"
#include "numeric/extended.h"

namespace prumer {

// The longest token: a stream never takes more bytes into one.
constexpr int kMaxTokenLength = 64;

namespace detail {

// A token of at most 64 bytes with what the grammar pass needs after it: a
// byte that no number contains, and the bytes the pass reads ahead.
constexpr int kTokenBytes = kMaxTokenLength + 1 + kSyntaxReadAhead;

// Copies a token of at most 64 bytes there, zeros after it; answers the copy.
inline const unsigned char* CopyToken(unsigned char (&to)[kTokenBytes], const unsigned char* from,
                                      std::size_t size) {
  std::memcpy(to, from, size);
  std::memset(to + size, 0, kTokenBytes - size);
  return to;
}

}  // namespace detail

struct TextToRealResult {
  Extended value;  // not a number: the mantissa digits before the failing character, unsigned and unscaled
  bool ok;         // the token is a number
  bool overflow;   // a number beyond the extended range
};

// Only the first 64 bytes of a longer text count, as when a stream is read.
TextToRealResult TextToReal(std::string_view token);

}  // namespace prumer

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

// The token whose grammar pass gave parts: a number only when the pass
// took every byte of it (whole).
inline TextToRealResult PartsToReal(const NumberParts& parts, bool whole) {
  if (!parts.ok || !whole) [[unlikely]]
    return {MantissaOf(parts), false, false};
  Scaled v = ValueOf(parts);
  return {v.value, true, v.overflow};
}

// The token bytes[0, size), followed by a byte that no number contains and
// the scans' read-ahead. Out of line: the one grammar pass that the reads
// off the usual way share.
TextToRealResult ConvertToken(const unsigned char* bytes, std::size_t size);

}  // namespace detail

// Only the first 64 bytes of a longer text count, as when a stream is read.
TextToRealResult TextToReal(std::string_view token);

}  // namespace prumer

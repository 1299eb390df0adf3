#include "console/number_text/text_to_real.h"

#include <cstring>

#include "console/number_text/number_syntax.h"

namespace prumer {

TextToRealResult TextToReal(std::string_view token) {
  // Bounding the length is what keeps the fraction digits, and so the
  // saturated exponent, within what the grammar pass assumes.
  token = token.substr(0, kMaxTokenLength);
  // The grammar pass needs a byte after the token that no number contains,
  // and reads ahead of it.
  unsigned char bytes[kMaxTokenLength + 1 + detail::kSyntaxReadAhead] = {};
  std::memcpy(bytes, token.data(), token.size());
  detail::NumberSyntax syntax = detail::ReadNumberSyntax(bytes);
  if (!syntax.ok || syntax.stop != bytes + token.size()) return {detail::MantissaOf(syntax), false, false};
  detail::NumberValue v = detail::ValueOf(syntax);
  return {v.value, true, v.overflow};
}

}  // namespace prumer

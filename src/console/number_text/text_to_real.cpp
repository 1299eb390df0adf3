#include "console/number_text/text_to_real.h"

#include "console/number_text/number_syntax.h"

namespace prumer {

TextToRealResult TextToReal(std::string_view token) {
  // Bounding the length is what keeps the fraction digits, and so the
  // saturated exponent, within what the grammar pass assumes.
  token = token.substr(0, kMaxTokenLength);
  unsigned char copy[detail::kTokenBytes];
  const unsigned char* bytes =
      detail::CopyToken(copy, reinterpret_cast<const unsigned char*>(token.data()), token.size());
  detail::NumberSyntax syntax = detail::ReadNumberSyntax(bytes);
  if (!syntax.ok || syntax.stop != bytes + token.size()) return {detail::MantissaOf(syntax), false, false};
  detail::NumberValue v = detail::ValueOf(syntax);
  return {v.value, true, v.overflow};
}

}  // namespace prumer

#include "number_text/text_to_real.h"

#include "number_text/word_scans.h"

namespace prumer {

namespace detail {

TextToRealResult ConvertToken(const unsigned char* bytes, std::size_t size) {
  NumberParts parts = ParseNumber(bytes);
  return PartsToReal(parts, parts.stop == bytes + size);
}

}  // namespace detail

TextToRealResult TextToReal(std::string_view token) {
  // Bounding the length is what keeps the fraction digits, and so the
  // saturated exponent, within what the grammar pass assumes.
  token = token.substr(0, kMaxTokenLength);
  detail::TokenCopy copy;
  const unsigned char* bytes = copy.Take(reinterpret_cast<const unsigned char*>(token.data()), token.size());
  return detail::ConvertToken(bytes, token.size());
}

}  // namespace prumer

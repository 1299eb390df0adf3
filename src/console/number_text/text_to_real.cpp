#include "console/number_text/text_to_real.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "console/number_text/number_syntax.h"

namespace prumer {

namespace {
constexpr std::size_t kLocalToken = 64;
}

TextToRealResult TextToReal(std::string_view token) {
  // The grammar pass needs a byte after the token that no number contains.
  // Tokens from a stream hold at most 64 bytes; longer ones go to the heap.
  unsigned char local[kLocalToken + 1];
  std::string longer;
  const unsigned char* begin = local;
  if (token.size() <= kLocalToken) {
    std::memcpy(local, token.data(), token.size());
    local[token.size()] = 0;
  } else {
    longer.assign(token);
    begin = reinterpret_cast<const unsigned char*>(longer.c_str());
  }
  detail::NumberSyntax syntax = detail::ReadNumberSyntax(begin);
  if (!syntax.ok || syntax.stop != begin + token.size()) return {syntax.mantissa, false, false};
  detail::NumberValue v = detail::ValueOf(syntax);
  return {v.value, true, v.overflow};
}

}  // namespace prumer

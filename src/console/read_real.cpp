#include "console/read_real.h"

#include "console/code_site.h"
#include "console/console_hooks.h"
#include "console/io_result.h"
#include "console/text_to_real.h"

namespace prumer {

namespace {

// Its return address places the fault inside ReadReal.
[[noreturn]] PRUMER_CODE_SITE void RaiseReadOverflow() { RaiseError(kErrorOverflow, PRUMER_RETURN_ADDRESS()); }

}  // namespace

Extended ReadReal(TextStream& s, bool& foundToken) {
  foundToken = false;
  int c;
  do {
    c = ReadChar(s);
    if (c == kEndOfInput) return {0, 0};
  } while (c <= ' ');

  char token[kMaxTokenLength];
  int length = 0;
  token[length++] = static_cast<char>(c);
  // The token stops at a control character or blank (left in the stream), at
  // the end of input, or at 64 bytes without reading a 65th.
  while (length < kMaxTokenLength) {
    c = ReadChar(s);
    if (c == kEndOfInput) break;
    if (c <= ' ') {
      PutBack(s);
      break;
    }
    token[length++] = static_cast<char>(c);
  }
  foundToken = true;

  TextToRealResult r = TextToReal(std::string_view(token, static_cast<std::size_t>(length)));
  if (!r.ok) {
    SetIoResult(kInvalidNumericInput);
    return r.value;
  }
  if (r.overflow) RaiseReadOverflow();
  return r.value;
}

}  // namespace prumer

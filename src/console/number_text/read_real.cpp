#include "console/number_text/read_real.h"

#include "platform/code_site.h"
#include "console/console_hooks.h"
#include "console/io_result.h"
#include "console/number_text/number_syntax.h"
#include "console/number_text/text_to_real.h"

namespace prumer {

namespace {

// Every path of ReadReal raises its overflow here, at one location: which
// path a token takes (the first of the run, one in the buffer, one across a
// refill) is no business of the report.
[[noreturn]] void RaiseReadOverflow() { RaiseError(kErrorOverflow, CodeSite<struct ReadOverflow>()); }

Extended Convert(std::string_view token) {
  TextToRealResult r = TextToReal(token);
  if (!r.ok) {
    SetIoResult(kInvalidNumericInput);
    return r.value;
  }
  if (r.overflow) RaiseReadOverflow();
  return r.value;
}

// Every token the fast path of ReadReal leaves, byte by byte across
// refills: one that is not a number, one longer than 64 bytes, one that
// reaches past the buffer, and the end of input.
__attribute__((noinline)) Extended ReadRealSlow(TextStream& s, bool& foundToken) {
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
  return Convert(std::string_view(token, static_cast<std::size_t>(length)));
}

}  // namespace

Extended ReadReal(TextStream& s, bool& foundToken) {
  // The usual token: a number already in the buffer with the blank or line
  // end after it. It is converted where it lies, as it is read. The byte
  // after the buffered input is kept at 0, which bounds the grammar pass.
  if (s.state == TextStream::State::Input) {
    const unsigned char* p = s.buffer + s.pos;
    const unsigned char* end = s.buffer + s.end;
    while (p < end && *p <= ' ' && *p != kEndOfInputByte) ++p;
    detail::NumberSyntax syntax = detail::ReadNumberSyntax(p);
    if (syntax.ok && syntax.stop < end && *syntax.stop <= ' ' && syntax.stop - p <= kMaxTokenLength) {
      s.pos = static_cast<std::int32_t>(syntax.stop - s.buffer);
      foundToken = true;
      detail::NumberValue v = detail::ValueOf(syntax);
      if (v.overflow) RaiseReadOverflow();
      return v.value;
    }
  }
  return ReadRealSlow(s, foundToken);
}

}  // namespace prumer

#include "console/read_real.h"

#include "console/code_site.h"
#include "console/console_hooks.h"
#include "console/number_syntax.h"
#include "console/io_result.h"
#include "console/text_to_real.h"

namespace prumer {

namespace {

// Its return address places the fault inside ReadReal.
[[noreturn]] PRUMER_CODE_SITE void RaiseReadOverflow() { RaiseError(kErrorOverflow, PRUMER_RETURN_ADDRESS()); }

Extended Convert(std::string_view token) {
  TextToRealResult r = TextToReal(token);
  if (!r.ok) {
    SetIoResult(kInvalidNumericInput);
    return r.value;
  }
  if (r.overflow) RaiseReadOverflow();
  return r.value;
}

}  // namespace

Extended ReadReal(TextStream& s, bool& foundToken) {
  // When the buffer already holds the token and whatever ends it, the token
  // is taken where it lies. The rules are those of the byte-by-byte route
  // below, which takes over whenever the buffer runs out first.
  if (s.state == TextStream::State::Input) {
    const unsigned char* p = s.buffer + s.pos;
    const unsigned char* end = s.buffer + s.end;
    while (p < end && *p <= ' ') {
      if (*p == kEndOfInputByte) {
        s.pos = static_cast<std::int32_t>(p - s.buffer);
        foundToken = false;
        return {0, 0};
      }
      ++p;
    }
    const unsigned char* start = p;
    // A number ended by a blank or a line end within the buffer is the
    // whole token: it is converted as it is read.
    detail::NumberSyntax syntax = detail::ReadNumberSyntax(start, end);
    if (syntax.ok && syntax.stop < end && *syntax.stop <= ' ' && syntax.stop - start <= kMaxTokenLength) {
      s.pos = static_cast<std::int32_t>(syntax.stop - s.buffer);
      foundToken = true;
      detail::NumberValue v = detail::ValueOf(syntax);
      if (v.overflow) RaiseReadOverflow();
      return v.value;
    }
    const unsigned char* limit = end - start > kMaxTokenLength ? start + kMaxTokenLength : end;
    while (p < limit && *p > ' ') ++p;
    s.pos = static_cast<std::int32_t>((p < end || p - start == kMaxTokenLength ? p : start) - s.buffer);
    if (p > start && (p < end || p - start == kMaxTokenLength)) {
      foundToken = true;
      return Convert(std::string_view(reinterpret_cast<const char*>(start), static_cast<std::size_t>(p - start)));
    }
  }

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

}  // namespace prumer

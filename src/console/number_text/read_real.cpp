#include "console/number_text/read_real.h"

#include <cstring>

#include "console/console_hooks.h"
#include "platform/code_site.h"

namespace prumer::detail {

TokenSyntax ReadTokenSyntax(TextStream& s, unsigned char (&token)[kTokenBytes]) {
  // Bytes the in-buffer pass has already looked at need no second look; once
  // the buffer has been refilled, the token may lie whole in it.
  bool fresh = s.state != TextStream::State::Input || s.pos >= s.end;
  TokenSyntax t{};
  int c;
  do {
    c = ReadChar(s);
    if (c == kEndOfInput) return t;
  } while (c <= ' ');
  t.found = true;
  PutBack(s);
  if (fresh && TakeSyntaxInBuffer(s, t.syntax)) return t;

  // The token stops at a control character or blank, left in the stream
  // (a byte 26 among them), at the end of input, or at 64 bytes without
  // reading a 65th. It is copied a buffered run at a time.
  int length = 0;
  while (length < kMaxTokenLength) {
    if (s.pos >= s.end) {
      if (ReadChar(s) == kEndOfInput) break;  // a refill
      PutBack(s);
    }
    const unsigned char* run = s.buffer + s.pos;
    int available = s.end - s.pos < kMaxTokenLength - length ? s.end - s.pos : kMaxTokenLength - length;
    int n = 0;
    while (n < available && run[n] > ' ') ++n;
    std::memcpy(token + length, run, static_cast<std::size_t>(n));
    length += n;
    s.pos += n;
    if (n < available) break;  // a blank or control byte
  }
  std::memset(token + length, 0, 1 + kSyntaxReadAhead);
  t.syntax = ReadNumberSyntax(token);
  if (t.syntax.stop != token + length) t.syntax.ok = false;
  return t;
}

// Every path of ReadReal raises its overflow here, at one location: which
// path a token takes (the first of the run, one in the buffer, one across a
// refill) is no business of the report.
void RaiseReadOverflow() { RaiseError(kErrorOverflow, CodeSite<struct ReadOverflow>()); }

}  // namespace prumer::detail

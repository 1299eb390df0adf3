#include "console/number_text/read_real.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "console/console_hooks.h"
#include "platform/code_site.h"

namespace prumer::detail {

namespace {

// The first blank or control byte from p on, eight bytes at a time; the 0
// after the buffered bytes is one, so the scan stops there at the latest.
const unsigned char* FirstBlankOrControl(const unsigned char* p) {
  constexpr std::uint64_t kEach = 0x0101010101010101;
  for (;; p += 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    // The top bit marks a byte below 0x21 (one of 0x80 or more has it clear
    // in ~w). A borrow into the next byte comes only from a marked byte, so
    // the lowest mark is always right.
    std::uint64_t marks = (w - kEach * 0x21) & ~w & (kEach * 0x80);
    if (marks != 0) return p + (std::countr_zero(marks) >> 3);
  }
}

}  // namespace

TokenSyntax ReadTokenSyntax(TextStream& s, unsigned char (&token)[kTokenBytes]) {
  TokenSyntax t{};
  int c;
  do {
    c = ReadChar(s);
    if (c == kEndOfInput) return t;
  } while (c <= ' ');
  t.found = true;
  PutBack(s);

  // The token runs to a blank or control byte (a byte 26 among them), left
  // in the stream, to the end of input, or to 64 bytes without reading a
  // 65th. While it runs into the end of the buffered bytes, a refill keeps
  // it in front of the new ones, so that it ends up whole in the buffer.
  const unsigned char* start = s.buffer + s.pos;
  const unsigned char* from = start;
  const unsigned char* stop;
  bool more = true;
  for (;;) {
    stop = FirstBlankOrControl(from);
    if (stop - start >= kMaxTokenLength) {
      stop = start + kMaxTokenLength;
      break;
    }
    if (stop < s.buffer + s.end || !more) break;
    auto scanned = stop - start;
    more = Refill(s);  // at the end of input, or after a failed read, the token ends where it is
    start = s.buffer + s.pos;
    from = start + scanned;
  }
  s.pos = static_cast<std::int32_t>(stop - s.buffer);
  // The pass needs a byte after the token that no number contains: here
  // the blank or control byte, or the 0 after the buffered bytes, that ends
  // it. Only a token cut at 64 bytes is copied, to have one.
  const unsigned char* bytes = *stop > ' ' ? CopyToken(token, start, kMaxTokenLength) : start;
  t.syntax = ReadNumberSyntax(bytes);
  if (t.syntax.stop != bytes + (stop - start)) t.syntax.ok = false;
  return t;
}

// Every path of ReadReal raises its overflow here, at one location: which
// path a token takes (the first of the run, one in the buffer, one across a
// refill) is no business of the report.
void RaiseReadOverflow() { RaiseError(kErrorOverflow, CodeSite<struct ReadOverflow>()); }

}  // namespace prumer::detail

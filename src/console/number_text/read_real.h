// Reading one real number from a text stream.
#pragma once

#include "console/io_result.h"
#include "console/number_text/number_syntax.h"
#include "console/number_text/text_to_real.h"
#include "console/text_stream.h"
#include "numeric/extended.h"

namespace prumer {

namespace detail {

static_assert(sizeof(TextStream::buffer) >= kStreamCarry + kStreamBufferSize + 1 + kSyntaxReadAhead,
              "the grammar pass reads ahead of the 0 after the buffered input");

static_assert(kStreamCarry >= kMaxTokenLength, "a refill keeps a token cut by the end of the buffer");

// The usual token: a number already in the buffer, with a blank or control
// byte after it there. It is taken where it lies, and the stream moves past
// it; false leaves the stream as it was.
inline bool TakeSyntaxInBuffer(TextStream& s, NumberSyntax& syntax) {
  const unsigned char* p = s.buffer + s.pos;
  const unsigned char* end = s.buffer + s.end;
  while (*p <= ' ' && p < end && *p != kEndOfInputByte) ++p;
  syntax = ReadNumberSyntax(p);  // bounded by the 0 kept after the buffered input
  if (!syntax.ok || syntax.stop >= end || *syntax.stop > ' ' || syntax.stop - p > kMaxTokenLength) return false;
  s.pos = static_cast<std::int32_t>(syntax.stop - s.buffer);
  return true;
}

struct TokenSyntax {
  NumberSyntax syntax;
  bool found;  // false: the input ended before any token
};

// Every other token: the first of the run (the stream not yet open), one
// that reaches past the buffered bytes, one that is not a number, one longer
// than 64 bytes. token holds the bytes of one cut at 64.
TokenSyntax ReadTokenSyntax(TextStream& s, unsigned char (&token)[kTokenBytes]);

[[noreturn]] void RaiseReadOverflow();

}  // namespace detail

// Skips codes 0-32, takes a token of at most 64 bytes and converts it. Sets
// the I/O result code to 106 for a token that is not a number; raises the
// overflow fault for a number beyond the extended range. At the end of input
// before any token the result is +0 and foundToken is false. Whatever path
// the token's bytes take, it is converted here, once: inline, so that in the
// usual case its value stays in the processor's registers for the caller.
[[gnu::always_inline]] inline Extended ReadReal(TextStream& s, bool& foundToken) {
  unsigned char token[detail::kTokenBytes];
  detail::NumberSyntax syntax;
  foundToken = true;
  if (s.state != TextStream::State::Input || !detail::TakeSyntaxInBuffer(s, syntax)) [[unlikely]] {
    detail::TokenSyntax t = detail::ReadTokenSyntax(s, token);
    foundToken = t.found;
    if (!t.found) return FromUint64(0);
    syntax = t.syntax;
  }
  if (!syntax.ok) [[unlikely]] {
    // The digits before the failing byte: finite and below 10^65, so the
    // caller can store them before its check ends the run.
    SetIoResult(kInvalidNumericInput);
    return detail::MantissaOf(syntax);
  }
  detail::NumberValue v = detail::ValueOf(syntax);
  if (v.overflow) [[unlikely]]
    detail::RaiseReadOverflow();
  return v.value;
}

}  // namespace prumer

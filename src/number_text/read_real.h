// Reading one real number from a text stream: finding its token, then
// TextToReal.
#pragma once

#include <cstdint>

#include "console/io_result.h"
#include "number_text/text_to_real.h"
#include "number_text/word_scans.h"
#include "console/text_stream.h"
#include "numeric/extended.h"

namespace prumer {

namespace detail {

// The usual token: a number already handed out, with a blank or control
// byte after it that is handed out too. It is converted where it lies, and
// the stream moves past it; false leaves the stream as it was.
[[gnu::always_inline]] inline bool TakeNumberInBuffer(TextStream& s, TextToRealResult& result) {
  const unsigned char* p = s.data + s.pos;
  const unsigned char* end = s.data + s.handedOut;
  while (*p <= ' ' && p < end && *p != kEndOfInputByte) ++p;
  NumberParts parts = ParseNumber(p);  // bounded by the 0 kept after the bytes in hand
  if (!parts.ok || parts.stop >= end || *parts.stop > ' ' || parts.stop - p > kMaxTokenLength) return false;
  s.pos = static_cast<std::int32_t>(parts.stop - s.data);
  result = PartsToReal(parts, parts.stop);
  return true;
}

// Every other token: the first of the run (the stream not yet open), one
// that reaches past the buffered bytes, one that is not a number, one longer
// than 64 bytes. found is false when the input ends before any token.
TextToRealResult ReadAndConvertToken(TextStream& s, bool& found);

[[noreturn]] void RaiseReadOverflow();

}  // namespace detail

// Skips codes 0-32, takes a token of at most 64 bytes and converts it. Sets
// the I/O result code to 106 for a token that is not a number; raises the
// overflow fault for a number beyond the extended range. At the end of input
// before any token the result is +0 and foundToken is false.
[[gnu::always_inline]] inline Extended ReadReal(TextStream& s, bool& foundToken) {
  TextToRealResult r;
  foundToken = true;
  if (s.state != TextStream::State::Input || !detail::TakeNumberInBuffer(s, r)) [[unlikely]] {
    r = detail::ReadAndConvertToken(s, foundToken);
    if (!foundToken) return FromUint64(0);
  }
  if (!r.ok) [[unlikely]] {
    // The digits before the failing byte: finite and below 10^65, so the
    // caller can store them before its check ends the run.
    SetIoResult(kInvalidNumericInput);
    return r.value;
  }
  if (r.overflow) [[unlikely]]
    detail::RaiseReadOverflow();
  return r.value;
}

}  // namespace prumer

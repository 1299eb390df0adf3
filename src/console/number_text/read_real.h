// Reading one real number from a text stream: finding its token, then
// TextToReal.
#pragma once

#include <cstdint>

#include "console/io_result.h"
#include "console/number_text/text_to_real.h"
#include "console/number_text/word_scans.h"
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
  result = TextToReal(parts, parts.stop);
  return true;
}

// Every other token: the first of the run (the stream not yet open), one
// that reaches past the buffered bytes, one that is not a number, one longer
// than 64 bytes. found is false when the input ends before any token.
// refill false: the token at the stream's place runs to the end of the
// buffered bytes, and the refill under it has failed already.
TextToRealResult ReadAndConvertToken(TextStream& s, bool& found, bool refill = true);

[[noreturn]] void RaiseReadOverflow();

}  // namespace detail

// What ReadPlainLine did.
enum class PlainLine : std::uint8_t {
  Taken,       // the line and its value
  Left,        // nothing: the line is for ReadReal
  ReadFailed,  // only a refill, which failed: for ReadReal, told so
};

// The usual line: a short number (see ParseShortNumber), or else a plain
// one (see ParsePlainNumber), at the stream's place with its LF right after
// it, both handed out. Takes both, as ReadReal and DiscardLine would,
// without a change to the I/O result code. The value is no negative one and
// lies below 10^80, far inside the double range: it is stored into a double
// here, where it is made, with no overflow check (TextToDouble), so that it
// goes from the digits to the store without leaving the processor's
// registers, or in the software backend with the last two roundings in one.
// A line that runs past the bytes handed out gets the refills that ReadReal
// would make first, at the same places: where the bytes are lent in place
// and already in hand, they only hand out the next pieces. Only a failed
// read differs: ReadReal must then convert what it has without asking the
// system again, which ReadFailed tells it.
[[gnu::always_inline]] inline PlainLine ReadPlainLine(TextStream& s, double& stored) {
  if (s.state != TextStream::State::Input) [[unlikely]]
    return PlainLine::Left;
  for (;;) {
    const unsigned char* data = s.data;
    const unsigned char* p = data + s.pos;
    const unsigned char* stop;
    bool whole = false;  // the number, then its LF
    // The 0 kept after the bytes in hand is no LF: an LF found is one of them.
    detail::ShortNumber shortNumber = detail::ParseShortNumber(p);
    if (shortNumber.ok) [[likely]] {
      stop = shortNumber.stop;
      if (*stop == '\n') {
        stored = TextToDouble(shortNumber);
        whole = true;
      }
    } else {
      detail::PlainNumber plain = detail::ParsePlainNumber(p);
      stop = plain.stop;
      if (plain.ok && *stop == '\n') {
        stored = TextToDouble(plain);
        whole = true;
      }
    }
    if (whole && stop < data + s.handedOut) [[likely]] {
      s.pos = static_cast<std::int32_t>(stop + 1 - data);
      return PlainLine::Taken;
    }
    // A line that runs past the bytes handed out, or a number cut by the
    // end of those in hand (every byte from p on is one a number holds, so
    // none is blank): ReadReal would refill first, keeping them. A refill
    // that may fail is left to ReadReal when none of the line is handed out
    // yet: it would make that refill itself.
    if (!whole && stop != data + s.inHand) return PlainLine::Left;
    if (detail::Advance(s)) {
      // Lent in place, the next piece is handed out where it lay: the line
      // stands as parsed.
      if (whole && stop < data + s.handedOut) {
        s.pos = static_cast<std::int32_t>(stop + 1 - data);
        return PlainLine::Taken;
      }
      continue;
    }
    if (p == data + s.handedOut) return PlainLine::Left;
    if (!detail::Fill(s)) {
      // At the end of input the refill leaves a byte 26 after the kept bytes.
      return s.data[s.handedOut - 1] == kEndOfInputByte ? PlainLine::Left : PlainLine::ReadFailed;
    }
  }
}

// Skips codes 0-32, takes a token of at most 64 bytes and converts it. Sets
// the I/O result code to 106 for a token that is not a number; raises the
// overflow fault for a number beyond the extended range. At the end of input
// before any token the result is +0 and foundToken is false. After
// ReadPlainLine's failed refill, readFailed says so.
[[gnu::always_inline]] inline Extended ReadReal(TextStream& s, bool& foundToken, bool readFailed = false) {
  TextToRealResult r;
  foundToken = true;
  if (s.state != TextStream::State::Input || readFailed || !detail::TakeNumberInBuffer(s, r)) [[unlikely]] {
    r = detail::ReadAndConvertToken(s, foundToken, !readFailed);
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

// Reading standard input's stream (platform/input_stream.h) as text: by
// bytes, with one put back, and by lines. Opened on the first read.
#pragma once

#include "platform/standard_input.h"

namespace prumer {

constexpr int kEndOfInput = -1;

namespace detail {
int ReadCharSlow(InputStream& s);
void DiscardLineSlow(InputStream& s);
}  // namespace detail

// One byte, or kEndOfInput. A byte 26 is never consumed: once seen, every
// later read answers the end of input again without asking the system.
inline int ReadChar(InputStream& s) {
  if (s.pos < s.HandedOut()) {
    unsigned char c = s.Data()[s.pos];
    if (c == kEndOfInputByte) return kEndOfInput;
    ++s.pos;
    return c;
  }
  return detail::ReadCharSlow(s);
}

// Only directly after a ReadChar that delivered a byte.
inline void PutBack(InputStream& s) { --s.pos; }

// Consumes through the next LF; stops at the end of input.
inline void DiscardLine(InputStream& s) {
  if (s.pos < s.HandedOut() && s.Data()[s.pos] == '\n') {
    ++s.pos;  // the usual case: the line ends right after its number
    return;
  }
  detail::DiscardLineSlow(s);
}

}  // namespace prumer

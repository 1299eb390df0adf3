// Reading from the standard input stream: lazy opening, refills, end of input.
#include <cstddef>
#include <cstring>

#include "console/io_result.h"
#include "console/text_stream.h"

namespace prumer {

namespace {

bool OpenForReading(TextStream& s) {
  s.pos = 0;
  s.end = 0;
  s.buffer[0] = 0;
  Handle handle;
  if (!CurrentPlatform().GetStdHandle(s.which, handle)) {
    SetIoResult(kNoInputHandle);  // stays closed; the next read tries again
    return false;
  }
  s.handle = handle;
  s.state = TextStream::State::Input;
  return true;
}

}  // namespace

// The unread bytes move to the front and the new ones follow them; the
// system is asked for 128 bytes whatever is kept. At the end of input a
// byte 26 is left after the kept bytes, so every later read answers from
// the buffer without a call.
bool detail::Refill(TextStream& s) {
  std::int32_t kept = s.end - s.pos;
  if (kept > 0) std::memmove(s.buffer, s.buffer + s.pos, static_cast<std::size_t>(kept));
  s.pos = 0;
  s.end = kept;
  ReadOutcome r = CurrentPlatform().Read(s.handle, s.buffer + kept, kStreamBufferSize);
  if (r.error != 0 && !r.brokenPipe) {
    SetIoResult(r.error);  // nothing stored: the next read asks the system again
    s.buffer[kept] = 0;
    return false;
  }
  if (r.error != 0 || r.count == 0) {
    s.buffer[kept] = kEndOfInputByte;
    s.buffer[kept + 1] = 0;
    s.end = kept + 1;
    return false;
  }
  s.end = kept + r.count;
  s.buffer[s.end] = 0;
  return true;
}

namespace detail {

int ReadCharSlow(TextStream& s) {
  if (s.state != TextStream::State::Input && !OpenForReading(s)) return kEndOfInput;
  if (s.pos >= s.end && !Refill(s)) return kEndOfInput;
  return ReadChar(s);
}

}  // namespace detail

void detail::DiscardLineSlow(TextStream& s) {
  for (;;) {
    if (s.pos < s.end) {
      // Scan the buffered bytes for the line's end or the end-of-input byte.
      const unsigned char* begin = s.buffer + s.pos;
      const unsigned char* stop = s.buffer + s.end;
      for (const unsigned char* p = begin; p < stop; ++p) {
        if (*p == '\n') {
          s.pos = static_cast<std::int32_t>(p - s.buffer) + 1;
          return;
        }
        if (*p == kEndOfInputByte) {
          s.pos = static_cast<std::int32_t>(p - s.buffer);
          return;
        }
      }
      s.pos = s.end;
    }
    int c = detail::ReadCharSlow(s);
    if (c == kEndOfInput || c == '\n') return;
  }
}

}  // namespace prumer

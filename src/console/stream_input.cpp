// Reading from the standard input stream: lazy opening, refills, end of input.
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

// Refills an empty buffer. At the end of input a byte 26 is left in front of
// the position, so every later read answers from the buffer without a call.
bool Fetch(TextStream& s) {
  s.pos = 0;
  s.end = 0;
  ReadOutcome r = CurrentPlatform().Read(s.handle, s.buffer, kStreamBufferSize);
  if (r.error != 0 && !r.brokenPipe) {
    SetIoResult(r.error);  // nothing stored: the next read asks the system again
    s.buffer[0] = 0;
    return false;
  }
  if (r.error != 0 || r.count == 0) {
    s.buffer[0] = kEndOfInputByte;
    s.buffer[1] = 0;
    s.end = 1;
    return false;
  }
  s.end = r.count;
  s.buffer[s.end] = 0;
  return true;
}

}  // namespace

namespace detail {

int ReadCharSlow(TextStream& s) {
  if (s.state != TextStream::State::Input && !OpenForReading(s)) return kEndOfInput;
  if (s.pos >= s.end && !Fetch(s)) return kEndOfInput;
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

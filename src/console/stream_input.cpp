// Reading from the standard input stream: lazy opening, fills, end of input.
#include "console/io_result.h"
#include "console/text_stream.h"
#include "platform/standard_input.h"

namespace prumer {

namespace {

bool OpenForReading(TextStream& s) {
  Handle handle;
  if (!CurrentPlatform().GetStdHandle(s.which, handle)) {
    SetIoResult(kNoInputHandle);  // stays closed; the next read tries again
    return false;
  }
  s.handle = handle;
  s.pos = kInputCarry;
  s.handedOut = kInputCarry;
  s.inHand = kInputCarry;
  s.advanceTo = kInputCarry;
  s.data[kInputCarry] = 0;
  OpenStandardInput(handle, s);
  s.state = TextStream::State::Input;
  return true;
}

}  // namespace

bool detail::Fill(TextStream& s) {
  if (Advance(s)) return true;
  ReadOutcome r = FillStandardInput();
  if (r.error != 0 && !r.brokenPipe) {
    SetIoResult(r.error);  // nothing handed out: the next read asks the system again
    return false;
  }
  if (r.error == 0 && r.count > 0) return true;
  // The end of input: a byte 26 after the unread bytes, in the stream's own
  // storage, where every later read finds it without a call.
  std::int32_t at = s.handedOut;
  s.data[at] = kEndOfInputByte;
  s.data[at + 1] = 0;
  s.inHand = at + 1;
  s.handedOut = at + 1;
  s.advanceTo = at + 1;
  return false;
}

namespace detail {

int ReadCharSlow(TextStream& s) {
  if (s.state != TextStream::State::Input && !OpenForReading(s)) return kEndOfInput;
  if (s.pos >= s.handedOut && !Fill(s)) return kEndOfInput;
  return ReadChar(s);
}

}  // namespace detail

void detail::DiscardLineSlow(TextStream& s) {
  for (;;) {
    if (s.pos < s.handedOut) {
      // Scan the handed-out bytes for the line's end or the end-of-input byte.
      const unsigned char* begin = s.data + s.pos;
      const unsigned char* stop = s.data + s.handedOut;
      for (const unsigned char* p = begin; p < stop; ++p) {
        if (*p == '\n') {
          s.pos = static_cast<std::int32_t>(p - s.data) + 1;
          return;
        }
        if (*p == kEndOfInputByte) {
          s.pos = static_cast<std::int32_t>(p - s.data);
          return;
        }
      }
      s.pos = s.handedOut;
    }
    int c = detail::ReadCharSlow(s);
    if (c == kEndOfInput || c == '\n') return;
  }
}

}  // namespace prumer

// Reading from the standard input stream: lazy opening, refills, end of input.
#include <cstddef>
#include <cstring>

#include "console/io_result.h"
#include "console/text_stream.h"

namespace prumer {

namespace {

bool OpenForReading(TextStream& s) {
  s.pos = 0;
  s.handedOut = 0;
  s.data = s.buffer;
  s.inHand = 0;
  s.buffer[0] = 0;
  Handle handle;
  if (!CurrentPlatform().GetStdHandle(s.which, handle)) {
    SetIoResult(kNoInputHandle);  // stays closed; the next read tries again
    return false;
  }
  s.handle = handle;
  s.lender = CurrentPlatform().ReadAheadOf(handle);
  s.state = TextStream::State::Input;
  return true;
}

// The end of input: a byte 26 after the kept bytes, which end at at, so
// every later read answers from the bytes at hand without a call.
bool MarkEndOfInput(TextStream& s, std::int32_t at) {
  s.data[at] = kEndOfInputByte;
  s.data[at + 1] = 0;
  s.handedOut = s.inHand = at + 1;
  return false;
}

// The answer to a request of 128 bytes, read into the buffer after the
// kept bytes.
bool TakeIntoBuffer(TextStream& s, std::int32_t kept, ReadOutcome r) {
  s.data = s.buffer;
  s.pos = 0;
  if (r.error != 0 && !r.brokenPipe) {
    SetIoResult(r.error);  // nothing stored: the next read asks the system again
    s.handedOut = s.inHand = kept;
    s.buffer[kept] = 0;
    return false;
  }
  if (r.error != 0 || r.count == 0) return MarkEndOfInput(s, kept);
  s.handedOut = s.inHand = kept + r.count;
  s.buffer[s.handedOut] = 0;
  return true;
}

// The unread bytes move to the front of the buffer and the new ones follow
// them; the system is asked for 128 bytes whatever is kept.
bool RefillBuffer(TextStream& s) {
  std::int32_t kept = s.handedOut - s.pos;
  if (kept > 0) std::memmove(s.buffer, s.data + s.pos, static_cast<std::size_t>(kept));
  return TakeIntoBuffer(s, kept, CurrentPlatform().Read(s.handle, s.buffer + kept, kStreamBufferSize));
}

// The same request, its answer lent where the read-ahead holds it. The
// pieces of 128 bytes are handed out one by one as before, so the input is
// left just where 128-byte reads would leave it; only the copying is gone.
bool RefillInPlace(TextStream& s) {
  ReadAhead& lender = *s.lender;
  std::int32_t kept = s.handedOut - s.pos;
  ReadAhead::InPlace r = lender.ReadInPlace(s.data + s.pos, kept, kStreamBufferSize, s.buffer);
  if (!r.lent) {
    if (r.fromNowOn) s.lender = nullptr;
    return TakeIntoBuffer(s, kept, r.outcome);
  }
  s.data = lender.Lent();
  s.handedOut = lender.HandedOutEnd();
  s.pos = static_cast<std::int32_t>(r.kept - s.data);
  s.inHand = lender.InHandEnd();
  // At the end the byte 26 goes into the room the read-ahead leaves after
  // what it holds.
  return r.outcome.count != 0 || MarkEndOfInput(s, s.handedOut);
}

}  // namespace

bool detail::Fill(TextStream& s) {
  if (s.lender == nullptr) return RefillBuffer(s);
  if (Advance(s)) return true;
  return RefillInPlace(s);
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
      // Scan the buffered bytes for the line's end or the end-of-input byte.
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

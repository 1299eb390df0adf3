// The console text streams: 128-byte buffers bound to the standard handles on first use.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console_hooks.h"
#include "console/io_result.h"
#include "platform/code_site.h"
#include "platform/platform.h"
#include "platform/read_ahead.h"

namespace prumer {

constexpr int kStreamBufferSize = 128;
// Unread input bytes a refill can keep in front of the new ones: a token cut
// by the end of one refill then lies whole in the buffer after the next.
constexpr int kStreamCarry = 64;
constexpr int kEndOfInput = -1;
constexpr unsigned char kEndOfInputByte = 26;

struct TextStream {
  enum class State : std::uint8_t { Closed, Input, Output };
  State state;
  bool lineFlush;
  StdHandleId which;
  Handle handle;
  // Output: buffer[0, pos) waits to be written. Input: data[pos, handedOut) is
  // handed out and not yet read.
  std::int32_t pos;
  std::int32_t handedOut;
  // Input: the bytes, in buffer or lent in place by lender, the read-ahead
  // of standard input. data[inHand] is kept at 0, so a scan for digits
  // stops there without a separate bounds test; fifteen readable bytes more
  // let a scan load sixteen bytes at a time up to that 0. In buffer,
  // inHand is handedOut, and kept bytes may stand in front (see Fill). Lent,
  // data[handedOut, inHand) is in hand and not yet handed out: a scan may look
  // at it, but a byte there counts only once a refill has handed it out.
  unsigned char* data;
  std::int32_t inHand;
  ReadAhead* lender;
  unsigned char buffer[kStreamCarry + kStreamBufferSize + 16];
};
static_assert(kStreamCarry <= kReadAheadKept, "a refill in place keeps a cut token in front of the new bytes");

extern TextStream StdIn;
extern TextStream StdOut;
extern TextStream StdErr;

// Sets the three streams closed and reads the code page for output texts.
void StartConsoleStreams();

namespace detail {
int ReadCharSlow(TextStream& s);
// Reads up to 128 more bytes of input, keeping the unread ones (fewer than
// 64) in front of them; false at the end of input or on a failed read.
bool Fill(TextStream& s);

// Fill's usual case, inline: the next 128 bytes lent from those in hand,
// where they lie, with no call and nothing that can fail. False when only
// Fill can get them.
inline bool Advance(TextStream& s) {
  if (s.lender == nullptr || s.data != s.lender->Lent() || !s.lender->HandOutInHand(kStreamBufferSize)) return false;
  s.handedOut = s.lender->HandedOutEnd();
  return true;
}
}

// One byte, or kEndOfInput. A byte 26 is never consumed: once seen, every
// later read answers the end of input again without asking the system.
inline int ReadChar(TextStream& s) {
  if (s.pos < s.handedOut) {
    unsigned char c = s.data[s.pos];
    if (c == kEndOfInputByte) return kEndOfInput;
    ++s.pos;
    return c;
  }
  return detail::ReadCharSlow(s);
}

// Only directly after a ReadChar that delivered a byte.
inline void PutBack(TextStream& s) { --s.pos; }

namespace detail {
void DiscardLineSlow(TextStream& s);
}

// Consumes through the next LF; stops at the end of input.
inline void DiscardLine(TextStream& s) {
  if (s.pos < s.handedOut && s.data[s.pos] == '\n') {
    ++s.pos;  // the usual case: the line ends right after its number
    return;
  }
  detail::DiscardLineSlow(s);
}

void WriteBytes(TextStream& s, const char* data, std::int32_t size);
void WriteField(TextStream& s, std::string_view text, std::int32_t width);
void WriteText(TextStream& s, std::u16string_view text, std::int32_t width = 0);
void WriteInteger(TextStream& s, std::int64_t value, std::int32_t width = 0);
void WriteLineBreak(TextStream& s);
// Hands buffered output to the system, line flushing or not; a closed stream is left alone.
void WriteOut(TextStream& s);

// Returns when the I/O result code is 0; otherwise raises the I/O error at
// the place Place names (IoCheck<struct AfterPrompt>()), so each check in the
// program has its own location in every kind of build.
template <class Place>
inline void IoCheck() {
  if (IoResult() != 0) [[unlikely]]
    RaiseError(kErrorIo, CodeSite<Place>());
}

// Runs the exit hook, closes the streams in order and ends the process.
[[noreturn]] void EndRun(int exitCode);

}  // namespace prumer

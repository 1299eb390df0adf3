// The console text streams, bound to the standard handles on first use:
// standard input over its own storage, which the read-ahead fills, and the
// output streams with their 128-byte buffers.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console_hooks.h"
#include "console/io_result.h"
#include "platform/code_site.h"
#include "platform/platform.h"
#include "platform/input_cursor.h"

namespace prumer {

constexpr int kStreamBufferSize = kInputPiece;
constexpr int kEndOfInput = -1;
constexpr unsigned char kEndOfInputByte = 26;

// An output stream's bytes not yet handed to the system.
struct OutputBuffer {
  unsigned char bytes[kStreamBufferSize];
};

// The input stream reads standard input's storage through the cursor it
// is (input_cursor.h): data[pos, handedOut) is handed out and not yet read,
// data[handedOut, inHand) is in hand (a scan may look at it, but a byte
// there counts only once handed out), and data[inHand] is 0, with
// kScanReadAhead readable bytes after it. An output stream uses pos alone:
// the bytes waiting in its buffer.
struct TextStream : InputCursor {
  enum class State : std::uint8_t { Closed, Input, Output };
  State state;
  bool lineFlush;
  StdHandleId which;
  Handle handle;
  OutputBuffer* output;  // nullptr for the input stream
};

extern TextStream StdIn;
extern TextStream StdOut;
extern TextStream StdErr;

// Sets the three streams closed and reads the code page for output texts.
void StartConsoleStreams();

namespace detail {
int ReadCharSlow(TextStream& s);
// Hands out the next piece of input, keeping the unread bytes (fewer than
// kMaxTokenLength) in front of it; false at the end of input (a byte 26
// then follows the unread bytes) or on a failed read.
bool Fill(TextStream& s);

// Fill's usual case, inline: the next piece from the bytes in hand, where
// it lies, with no call and nothing that can fail. False when only Fill
// can bring it.
inline bool Advance(TextStream& s) { return AdvanceCursor(s); }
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

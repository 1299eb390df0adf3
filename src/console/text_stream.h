// The console's output streams, bound to the standard handles on first
// use, each with its 128-byte buffer.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console_hooks.h"
#include "console/io_result.h"
#include "platform/code_site.h"
#include "platform/platform.h"

namespace prumer {

constexpr int kStreamBufferSize = 128;

struct TextStream {
  enum class State : std::uint8_t { Closed, Output };
  State state;
  bool lineFlush;
  StdHandleId which;
  Handle handle;
  std::int32_t pos;  // the bytes waiting in the buffer
  unsigned char bytes[kStreamBufferSize];
};

extern TextStream StdOut;
extern TextStream StdErr;

// Sets the streams closed, standard input's too, and reads the code page
// for output texts.
void StartConsoleStreams();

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

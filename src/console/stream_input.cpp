// Reading standard input's stream: lazy opening, fills, line ends.
#include "console/io_result.h"
#include "console/text_input.h"

namespace prumer {

namespace {

bool OpenForReading(InputStream& s) {
  Platform& platform = CurrentPlatform();
  Handle handle;
  if (!platform.GetStdHandle(StdHandleId::Input, handle)) {
    SetIoResult(kNoInputHandle);  // stays closed; the next read tries again
    return false;
  }
  s.Open(platform.StandardInputSystem(), handle);
  return true;
}

}  // namespace

namespace detail {

int ReadCharSlow(InputStream& s) {
  if (!s.IsOpen() && !OpenForReading(s)) return kEndOfInput;
  if (s.pos >= s.HandedOut()) {
    std::int32_t failure = s.Fill().error;
    SetIoResult(failure);
    if (failure != 0) return kEndOfInput;
  }
  return ReadChar(s);
}

void DiscardLineSlow(InputStream& s) {
  for (;;) {
    if (s.pos < s.HandedOut()) {
      // Scan the handed-out bytes for the line's end or the end-of-input byte.
      const unsigned char* begin = s.Data() + s.pos;
      const unsigned char* stop = s.Data() + s.HandedOut();
      for (const unsigned char* p = begin; p < stop; ++p) {
        if (*p == '\n') {
          s.pos = static_cast<std::int32_t>(p - s.Data()) + 1;
          return;
        }
        if (*p == kEndOfInputByte) {
          s.pos = static_cast<std::int32_t>(p - s.Data());
          return;
        }
      }
      s.pos = s.HandedOut();
    }
    int c = ReadCharSlow(s);
    if (c == kEndOfInput || c == '\n') return;
  }
}

}  // namespace detail

}  // namespace prumer

#include "number_text/read_real.h"

#include <algorithm>

#include "console/console_hooks.h"
#include "console/io_result.h"
#include "number_text/word_scans.h"
#include "platform/code_site.h"

namespace prumer {

namespace detail {

Extended TakeConverted(const TextToRealResult& r) {
  if (!r.ok) [[unlikely]] {
    SetIoResult(kInvalidNumericInput);
    return r.value;
  }
  // Every way of reading raises its overflow here, at one location: which
  // way a token took is no business of the report.
  if (r.overflow) [[unlikely]]
    RaiseError(kErrorOverflow, CodeSite<struct ReadOverflow>());
  return r.value;
}

}  // namespace detail

Extended ReadReal(InputStream& s, bool& found) {
  int c;
  found = false;
  do {
    c = ReadChar(s);
    if (c == kEndOfInput) return FromUint64(0);
  } while (c <= ' ');
  found = true;
  PutBack(s);

  // The token runs to a blank or control byte (a byte 26 among them), left
  // in the stream, to the end of input, or to 64 bytes without reading a
  // 65th. While it runs into the end of the buffered bytes, a refill keeps
  // it in front of the new ones, so that it ends up whole in the buffer.
  const unsigned char* data = s.Data();
  const unsigned char* start = data + s.pos;
  const unsigned char* from = start;
  const unsigned char* stop;
  bool more = true;
  for (;;) {
    // Bytes in hand count only once handed out: the scan ends at their end
    // as at the 0 after the buffered bytes.
    stop = std::min<const unsigned char*>(detail::FirstBlankOrControl(from), data + s.HandedOut());
    if (stop - start >= kMaxTokenLength) {
      stop = start + kMaxTokenLength;
      break;
    }
    if (stop < data + s.HandedOut() || !more) break;
    auto scanned = stop - start;
    // After a failed read the token ends where it is; at the end of input
    // the byte 26 handed out after it ends it.
    std::int32_t failure = s.Fill().error;
    SetIoResult(failure);
    more = failure == 0;
    start = data + s.pos;
    from = start + scanned;
  }
  s.pos = static_cast<std::int32_t>(stop - data);
  // The grammar pass needs a byte after the token that no number contains:
  // here the blank or control byte, or the 0 after the bytes in hand, that
  // ends it. A token cut at 64 bytes, or one cut by the end of the bytes
  // handed out with more in hand after it, is copied to have one.
  auto size = static_cast<std::size_t>(stop - start);
  detail::TokenCopy copy;
  if (*stop > ' ') start = copy.Take(start, size);
  return detail::TakeConverted(detail::ConvertToken(start, size));
}

}  // namespace prumer

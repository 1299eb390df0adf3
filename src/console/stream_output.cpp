// Writing to the output streams: lazy opening, the 128-byte buffer, line flushing.
#include <cstring>

#include "console/code_page.h"
#include "console/io_result.h"
#include "console/text_stream.h"

namespace prumer {

namespace {

constexpr int kBlankPiece = 64;
constexpr char kBlanks[kBlankPiece + 1] = "                                                                ";
static_assert(sizeof kBlanks == kBlankPiece + 1);

bool OpenForWriting(TextStream& s) {
  s.pos = 0;
  s.lineFlush = false;
  Platform& platform = CurrentPlatform();
  Handle handle;
  if (platform.GetStdHandle(s.which, handle)) {
    HandleKind kind = platform.GetFileType(handle);
    if (kind == HandleKind::Unknown) {
      platform.CloseHandle(handle);
    } else {
      s.handle = handle;
      s.lineFlush = kind == HandleKind::CharDevice;
      s.state = TextStream::State::Output;
      return true;
    }
  }
  SetIoResult(kNoOutputHandle);  // the bytes of this write are dropped; the next write tries again
  return false;
}

// Hands the buffer to the system in one call. The buffer is emptied whether
// or not the call succeeds, so a failure cannot repeat itself at the next flush.
bool WriteOutStep(TextStream& s) {
  if (s.pos == 0) return true;
  std::int32_t size = s.pos;
  s.pos = 0;
  std::int32_t error = CurrentPlatform().Write(s.handle, s.bytes, size);
  SetIoResult(error);
  return error == 0;
}

void WritePadding(TextStream& s, std::int32_t count) {
  while (count > kBlankPiece) {
    WriteBytes(s, kBlanks, kBlankPiece);
    count -= kBlankPiece;
    if (IoResult() != 0) return;
  }
  if (count > 0) WriteBytes(s, kBlanks, count);
}

}  // namespace

void WriteBytes(TextStream& s, const char* data, std::int32_t size) {
  if (s.state != TextStream::State::Output && !OpenForWriting(s)) return;
  std::int32_t free = kStreamBufferSize - s.pos;
  while (size >= free) {
    std::memcpy(s.bytes + s.pos, data, static_cast<std::size_t>(free));
    s.pos = kStreamBufferSize;
    data += free;
    size -= free;
    if (!WriteOutStep(s)) return;  // the rest of this item is dropped
    free = kStreamBufferSize;
  }
  std::memcpy(s.bytes + s.pos, data, static_cast<std::size_t>(size));
  s.pos += size;
}

void WriteField(TextStream& s, std::string_view text, std::int32_t width) {
  auto length = static_cast<std::int32_t>(text.size());
  if (width > length) WritePadding(s, width - length);
  WriteBytes(s, text.data(), length);
}

void WriteText(TextStream& s, std::u16string_view text, std::int32_t width) {
  auto units = static_cast<std::int32_t>(text.size());
  if (width > units) WritePadding(s, width - units);
  // Every text of the program is short; a longer one goes out in slices.
  char bytes[4 * 64];
  while (!text.empty()) {
    std::size_t slice = text.size() < 64 ? text.size() : 64;
    if (slice == 64 && text[63] >= 0xD800 && text[63] < 0xDC00) --slice;  // keep surrogate pairs whole
    std::int32_t n = CurrentPlatform().ToCodePage(detail::ansiCodePage, text.data(),
                                                  static_cast<std::int32_t>(slice), bytes, sizeof bytes);
    WriteBytes(s, bytes, n);
    text.remove_prefix(slice);
  }
}

void WriteInteger(TextStream& s, std::int64_t value, std::int32_t width) {
  // Digits backwards from the unsigned magnitude, so the most negative value needs no case.
  char digits[24];
  char* p = digits + sizeof digits;
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--p = '-';
  WriteField(s, std::string_view(p, static_cast<std::size_t>(digits + sizeof digits - p)), width);
}

void WriteLineBreak(TextStream& s) {
  WriteBytes(s, "\r\n", 2);
  if (s.state == TextStream::State::Output && s.lineFlush) WriteOutStep(s);
}

void WriteOut(TextStream& s) {
  if (s.state == TextStream::State::Output) WriteOutStep(s);
}

}  // namespace prumer

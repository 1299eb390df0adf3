#include "platform/posix/file_name_text.h"

namespace prumer {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Lead {
  int length;                // 0: the byte starts no sequence
  unsigned char low, high;   // the range of the second byte
};

// The well-formed sequences of UTF-8: the lead byte fixes the length and the
// second byte's range, which rules out overlong forms, surrogates and code
// points above U+10FFFF.
Lead LeadOf(unsigned char b) {
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

int DecodeFileName(std::string_view bytes, char16_t* out, int capacity) {
  int n = 0;
  std::size_t i = 0;
  while (i < bytes.size()) {
    auto b = static_cast<unsigned char>(bytes[i]);
    char32_t c;
    if (b < 0x80) {
      c = b;
      ++i;
    } else {
      Lead lead = LeadOf(b);
      c = lead.length == 2 ? b & 0x1Fu : lead.length == 3 ? b & 0x0Fu : b & 0x07u;
      std::size_t k = 1;
      for (; k < static_cast<std::size_t>(lead.length) && i + k < bytes.size(); ++k) {
        auto next = static_cast<unsigned char>(bytes[i + k]);
        unsigned char low = k == 1 ? lead.low : 0x80, high = k == 1 ? lead.high : 0xBF;
        if (next < low || next > high) break;
        c = (c << 6) | (next & 0x3Fu);
      }
      if (lead.length == 0 || k < static_cast<std::size_t>(lead.length)) c = kReplacement;
      i += k;
    }
    if (c >= 0x10000) {
      if (n + 2 > capacity) break;
      out[n++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out[n++] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      if (n + 1 > capacity) break;
      out[n++] = static_cast<char16_t>(c);
    }
  }
  return n;
}

}  // namespace prumer

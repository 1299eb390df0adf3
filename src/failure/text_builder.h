// A fixed-capacity UTF-16 text that quietly cuts what does not fit: the
// failure path formats without the heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace prumer {

template <int Capacity>
class TextBuilder {
 public:
  void Append(std::u16string_view s) {
    for (char16_t c : s) Put(c);
  }
  void AppendAscii(std::string_view s) {
    for (char c : s) Put(static_cast<unsigned char>(c));
  }
  // Upper-case hexadecimal; digits 0 means no leading zeros.
  void AppendHex(std::uint64_t value, int digits) {
    char text[16];
    int n = 0;
    do {
      text[n++] = "0123456789ABCDEF"[value & 15];
      value >>= 4;
    } while (value != 0 || n < digits);
    while (n > 0) Put(static_cast<unsigned char>(text[--n]));
  }
  void AppendDecimal(std::int64_t value) {
    char text[24];
    int n = 0;
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
      text[n++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) Put(u'-');
    while (n > 0) Put(static_cast<unsigned char>(text[--n]));
  }
  std::u16string_view View() const { return {text_, static_cast<std::size_t>(length_)}; }
  void Clear() { length_ = 0; }

 private:
  void Put(char16_t c) {
    if (length_ < Capacity) text_[length_++] = c;
  }
  char16_t text_[static_cast<std::size_t>(Capacity)]{};
  int length_ = 0;
};

}  // namespace prumer

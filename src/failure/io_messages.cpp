#include "failure/io_messages.h"

#include <string_view>

namespace prumer {

namespace {

struct IoMessage {
  std::int32_t code;
  std::u16string_view text;
};

// Searched in order; the first equal code wins. Code 3's text keeps its
// placeholder: no file name is known for a standard stream.
constexpr IoMessage kIoMessages[] = {
    {2, u"File not found"},
    {3, u"Invalid file name - %s"},
    {4, u"Too many open files"},
    {5, u"File access denied"},
    {100, u"Read beyond end of file"},
    {101, u"Disk full"},
    {106, u"Invalid numeric input"},
};

}  // namespace

TextBuilder<kIoMessageMax> IoErrorMessage(std::int32_t code) {
  TextBuilder<kIoMessageMax> text;
  for (const IoMessage& m : kIoMessages) {
    if (m.code == code) {
      text.Append(m.text);
      return text;
    }
  }
  text.AppendAscii("I/O error ");
  text.AppendDecimal(code);
  return text;
}

}  // namespace prumer

// The exponent form of a real number.
#pragma once

#include <string_view>

#include "console/text_stream.h"
#include "numeric/extended.h"

namespace prumer {

// The width of the form: a sign, 15 significant digits with their point,
// and "E", the exponent's sign and four exponent digits. An infinity fills
// it too, right-aligned.
constexpr int kRealWidth = 23;

struct ExponentText {
  char text[kRealWidth];
  int length;
  std::string_view View() const { return {text, static_cast<std::size_t>(length)}; }
};

ExponentText RealToExponentText(Extended value);

// A real written without a width: the 23-character form, through write a field.
void WriteReal(TextStream& s, Extended value);

}  // namespace prumer

// The exponent form of a real number.
#pragma once

#include <string_view>

#include "console/text_stream.h"
#include "numeric/extended.h"

namespace prumer {

struct ExponentText {
  char text[40];
  int length;
  std::string_view View() const { return {text, static_cast<std::size_t>(length)}; }
};

constexpr int kDefaultRealWidth = 23;

// width is the field width the form is made for; 23 gives 15 significant digits.
ExponentText RealToExponentText(Extended value, int width);

// A real written without a width: the 23-character form, through write a field.
void WriteReal(TextStream& s, Extended value);

}  // namespace prumer

// The exponent form of a real number.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "console/text_stream.h"
#include "numeric/extended.h"

namespace prumer {

// The width of the field the form is made for. Its type bounds it, so that
// the text holds the widest field: an infinity fills the whole of it.
using ExponentWidth = std::uint8_t;

struct ExponentText {
  char text[std::numeric_limits<ExponentWidth>::max()];
  int length;
  std::string_view View() const { return {text, static_cast<std::size_t>(length)}; }
};

constexpr int kDefaultRealWidth = 23;

// width is the field width the form is made for; 23 gives 15 significant digits.
ExponentText RealToExponentText(Extended value, ExponentWidth width);

// A real written without a width: the 23-character form, through write a field.
void WriteReal(TextStream& s, Extended value);

}  // namespace prumer

// Test case names from case data. gtest takes only letters, digits and '_'
// in a case name, and ctest selects a test by its name, so a name is spelled
// from the data instead of printed from it.
#pragma once

#include <string>
#include <string_view>

namespace prumer::testing {

// Letters and digits stay; the signs a number can hold are spelled out and
// any other byte becomes its hex value, each piece set apart by '_':
// "1.5e-3" gives 1_Dot_5e_Minus_3, "5\xC3\xA9" gives 5_xC3_xA9.
inline std::string SpellText(std::string_view text) {
  std::string name;
  bool afterSign = true;
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!name.empty() && (afterSign || !alnum)) name += '_';
    afterSign = !alnum;
    switch (c) {
      case '+': name += "Plus"; break;
      case '-': name += "Minus"; break;
      case '.': name += "Dot"; break;
      case ',': name += "Comma"; break;
      case '$': name += "Dollar"; break;
      default:
        if (alnum) {
          name += ch;
        } else {
          name += 'x';
          name += "0123456789ABCDEF"[c >> 4];
          name += "0123456789ABCDEF"[c & 15];
        }
    }
  }
  return name.empty() ? "Empty" : name;
}

}  // namespace prumer::testing

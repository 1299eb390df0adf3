// TextToReal against an independent statement of the grammar, and the
// exponent form read back within one unit of its 15th digit.
#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>

#include "console/number_text/exponent_text.h"
#include "console/number_text/text_to_real.h"

namespace {

bool GrammarAccepts(const std::string& token) {
  static const std::regex number("[+-]?[0-9]*(\\.[0-9]*)?([eE][+-]?[0-9]+)?");
  if (token == "+" || token == "-") return false;
  return std::regex_match(token, number);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace prumer;
  if (size == 0 || size > 64) return 0;
  std::string token(reinterpret_cast<const char*>(data), size);
  TextToRealResult r = TextToReal(token);
  if (r.ok != GrammarAccepts(token)) __builtin_trap();
  if (!r.ok) {
    // What a failed token leaves behind must still store as a double.
    if (ToDouble(r.value).overflow) __builtin_trap();
    return 0;
  }
  if (r.overflow || IsInf(r.value) || IsZero(r.value) || ExponentField(r.value) == 0) return 0;

  ExponentText text = RealToExponentText(r.value, 23);
  if (text.length != 23) __builtin_trap();
  std::string_view form = text.View();
  if (form[0] == ' ') form.remove_prefix(1);
  TextToRealResult back = TextToReal(form);
  if (!back.ok || back.overflow) __builtin_trap();
  // A unit in the 15th digit of a value d.ddd x 10^e is 10^(e-14), at most
  // 1e-14 of the value itself.
  Extended difference = Abs(Add(back.value, Negate(r.value)));
  Extended bound = Mul(Abs(r.value), FromDouble(1.0000001e-14));
  if (Less(bound, difference)) __builtin_trap();
  return 0;
}

// One token against the exact reference: whether it is a number, the
// overflow decision, the extended bits, the stored double and the value's
// exponent form.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "number_text/exponent_text.h"
#include "number_text/text_to_real.h"
#include "differential/agreement.h"
#include "support/run_floating_point.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace prumer;
  if (size == 0 || size > 64) return 0;
  std::string token(reinterpret_cast<const char*>(data), size);
  for (char c : token) {
    if (static_cast<unsigned char>(c) <= ' ') return 0;  // no token holds one
  }
  testing::RunFloatingPoint fp;
  TextToRealResult r = TextToReal(token);
  std::string differs = testing::Disagreement(token, r.ok, r.overflow, r.value);
  if (differs.empty() && r.ok && !r.overflow) {
    std::string form(RealToExponentText(r.value).View());
    std::string want = reference::ExponentText(testing::ToReference(r.value), 23);
    if (form != want) differs = testing::Quoted(token) + ": exponent form " + form + ", reference " + want;
  }
  if (!differs.empty()) {
    std::fprintf(stderr, "%s\n", differs.c_str());
    __builtin_trap();
  }
  return 0;
}

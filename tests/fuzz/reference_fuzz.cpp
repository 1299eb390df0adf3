// The exact reference as the oracle. The first byte picks what the rest is:
// even, one token for TextToReal, and its value's exponent form; odd, a
// whole dialogue's input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "console/number_text/exponent_text.h"
#include "console/number_text/text_to_real.h"
#include "differential/agreement.h"
#include "differential/dialogue_agreement.h"
#include "support/run_floating_point.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace prumer;
  if (size < 2) return 0;
  std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string differs;
  if ((data[0] & 1) == 0) {
    if (rest.size() > 64) return 0;
    for (char c : rest) {
      if (static_cast<unsigned char>(c) <= ' ') return 0;  // no token holds one
    }
    testing::RunFloatingPoint fp;
    TextToRealResult r = TextToReal(rest);
    differs = testing::Disagreement(rest, r.ok, r.overflow, r.value);
    if (differs.empty() && r.ok && !r.overflow) {
      std::string form(RealToExponentText(r.value, 23).View());
      std::string want = reference::ExponentText(testing::ToReference(r.value), 23);
      if (form != want) differs = testing::Quoted(rest) + ": exponent form " + form + ", reference " + want;
    }
  } else {
    if (rest.size() > 4096) return 0;
    testing::SplitMix rng(data[0]);  // the sizes of the reads
    differs = testing::DialogueDisagreement(rest, rng);
  }
  if (!differs.empty()) {
    std::fprintf(stderr, "%s\n", differs.c_str());
    __builtin_trap();
  }
  return 0;
}

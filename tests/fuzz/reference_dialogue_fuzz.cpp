// A whole dialogue against the exact reference: standard output to the
// byte, the exit code, the report class, the count and the mean's bits.
// The first byte shapes the sizes of the reads that bring the rest.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "differential/dialogue_agreement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace prumer;
  if (size < 1 || size > 4096) return 0;
  testing::SplitMix rng(data[0]);
  std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string differs = testing::DialogueDisagreement(input, rng);
  if (!differs.empty()) {
    std::fprintf(stderr, "%s\n", differs.c_str());
    __builtin_trap();
  }
  return 0;
}

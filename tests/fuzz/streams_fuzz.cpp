// ReadReal and the input stream over arbitrary bytes in arbitrary chunks,
// against a plain model of the reading rules: skip codes 0 to 32, a token of
// at most 64 bytes, the rest of the line discarded, nothing after a byte 26.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "console/io_result.h"
#include "console/number_text/read_real.h"
#include "console/text_stream.h"
#include "console/number_text/text_to_real.h"
#include "support/fake_platform.h"

namespace {

struct Step {
  bool found;
  std::uint64_t sig;
  std::uint16_t signExp;
  std::int32_t code;
  bool operator==(const Step&) const = default;
};

std::vector<Step> ReadAllValues(const std::string& bytes, std::uint32_t chunkSeed) {
  using namespace prumer;
  testing::FakePlatformScope fake;
  std::size_t at = 0;
  std::uint32_t state = chunkSeed | 1;
  while (at < bytes.size()) {
    state = state * 1103515245u + 12345u;
    std::size_t n = chunkSeed == 0 ? bytes.size() : 1 + (state >> 16) % 200;
    fake->AddInput(bytes.substr(at, n));
    at += n;
  }
  std::vector<Step> steps;
  for (std::size_t i = 0; i <= bytes.size() + 1; ++i) {
    bool found;
    Extended v;
    try {
      v = ReadReal(StdIn, found);
    } catch (const testing::ProcessExit&) {  // a number beyond the extended range: the run would end here
      steps.push_back({true, 0, 0, -1});
      return steps;
    }
    std::int32_t code = TakeIoResult();
    if (code != 0 && code != kInvalidNumericInput) __builtin_trap();
    steps.push_back({found, v.sig, v.signExp, code});
    if (!found) {
      int reads = fake->reads;
      if (ReadChar(StdIn) != kEndOfInput || fake->reads != reads) __builtin_trap();  // the end is for good
      return steps;
    }
    DiscardLine(StdIn);
  }
  __builtin_trap();  // every value takes at least one byte: this many reads cannot happen
}

// The same reading done on the whole text at once, by the rules alone.
std::vector<Step> Model(const std::string& bytes) {
  std::size_t n = bytes.find('\x1A');
  if (n == std::string::npos) n = bytes.size();
  std::vector<Step> steps;
  std::size_t pos = 0;
  for (;;) {
    while (pos < n && static_cast<unsigned char>(bytes[pos]) <= ' ') ++pos;
    if (pos == n) {
      steps.push_back({false, 0, 0, 0});
      return steps;
    }
    std::size_t start = pos;
    while (pos < n && static_cast<unsigned char>(bytes[pos]) > ' ' && pos - start < 64) ++pos;
    prumer::TextToRealResult r = prumer::TextToReal(std::string_view(bytes).substr(start, pos - start));
    if (r.ok && r.overflow) {
      steps.push_back({true, 0, 0, -1});
      return steps;
    }
    steps.push_back({true, r.value.sig, r.value.signExp, r.ok ? 0 : prumer::kInvalidNumericInput});
    while (pos < n && bytes[pos] != '\n') ++pos;
    if (pos < n) ++pos;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::uint32_t seed;
  std::memcpy(&seed, data, 4);
  std::string bytes(reinterpret_cast<const char*>(data) + 4, size - 4);
  std::vector<Step> expected = Model(bytes);
  if (ReadAllValues(bytes, 0) != expected) __builtin_trap();
  if (ReadAllValues(bytes, seed) != expected) __builtin_trap();
  return 0;
}

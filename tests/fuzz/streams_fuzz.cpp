// ReadReal and the input stream over arbitrary bytes in arbitrary chunks,
// against a plain model of the reading rules: skip codes 0 to 32, a token of
// at most 64 bytes, the rest of the line discarded, nothing after a byte 26;
// each token's value, to the bit, from the exact reference.
// The same reading from a read-ahead of a file or a pipe. And the
// read-ahead under the stream, over the same bytes as a file or a pipe
// that the seed shapes, against plain reads of 128 bytes: the same answer
// to every request and the same position at the end, wherever the reading
// stops.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "console/io_result.h"
#include "number_text/read_real.h"
#include "console/text_input.h"
#include "support/fake_platform.h"
#include "reference/reference.h"
#include "support/scripted_input.h"

namespace {

struct Step {
  bool found;
  std::uint64_t sig;
  std::uint16_t signExp;
  std::int32_t code;
  bool operator==(const Step&) const = default;
};

// readAhead: read ahead as a file or a pipe that the seed shapes.
std::vector<Step> ReadAllValues(const std::string& bytes, std::uint32_t chunkSeed, bool readAhead = false) {
  using namespace prumer;
  testing::FakePlatformScope fake;
  if (readAhead) {
    fake->input = testing::ReadAheadScript(bytes, (chunkSeed & 1) != 0, static_cast<std::int32_t>(1 + (chunkSeed >> 1) % 700),
                                           static_cast<std::int32_t>(1 + (chunkSeed >> 11) % 300));
  }
  std::size_t at = 0;
  std::uint32_t state = chunkSeed | 1;
  while (!readAhead && at < bytes.size()) {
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
      int reads = fake->StandardInput().reads;
      if (ReadChar(StdIn) != kEndOfInput || fake->StandardInput().reads != reads) __builtin_trap();  // the end is for good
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
    prumer::reference::TokenValue r = prumer::reference::ValueOfToken(std::string_view(bytes).substr(start, pos - start));
    if (r.overflow) {
      steps.push_back({true, 0, 0, -1});
      return steps;
    }
    steps.push_back({true, r.value.sig, r.value.signExp, r.isNumber ? 0 : prumer::kInvalidNumericInput});
    while (pos < n && bytes[pos] != '\n') ++pos;
    if (pos < n) ++pos;
  }
}

class Dice {
 public:
  explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
  std::uint32_t Below(std::uint32_t n) {
    state_ = state_ * 1103515245u + 12345u;
    return n == 0 ? 0 : (state_ >> 8) % n;
  }
  bool Coin() { return Below(2) == 1; }

 private:
  std::uint32_t state_;
};

void CheckReadAhead(const std::string& bytes, std::uint32_t seed) {
  using namespace prumer::testing;
  Dice dice(seed);
  InputScript script;
  script.content = bytes;
  script.pipe = dice.Coin();
  auto size = static_cast<std::uint32_t>(bytes.size());
  // How the input becomes reachable: all at once, or in steps of a size
  // that may be larger or smaller than the requests.
  if (dice.Coin()) {
    std::uint32_t step = 1 + dice.Below(dice.Coin() ? 64 : 1000);
    for (std::size_t n = dice.Below(size + 1); n < size; n += step) script.reachable.push_back(n);
    script.reachable.push_back(size);
  }
  script.blockSize = static_cast<std::int32_t>(128 + dice.Below(600));
  std::size_t requests = 1 + dice.Below(2 * size + 4);
  if (script.pipe) {
    // A copy may stop short, below a piece too: then a plain read answers.
    if (dice.Coin()) script.peekCapacity = 1 + static_cast<std::int32_t>(dice.Below(1000));
    for (std::uint32_t k = dice.Below(4); k > 0; --k) script.peekNotNow.insert(static_cast<int>(dice.Below(12)));
    if (dice.Below(4) == 0) script.peekRefusedFrom = static_cast<int>(dice.Below(12));
  } else {
    if (dice.Coin()) script.startOffset = dice.Below(size + 1);
    if (dice.Coin()) {
      script.errorAt = dice.Below(size + 1);
      script.bytesBeforeErrorDelivered = dice.Coin();
    }
  }
  Comparison c = CompareWithPlainReads(script, requests);
  if (c.readAhead != c.plain || c.readAheadPosition != c.plainPosition) __builtin_trap();
  if (!c.keptIntact || !c.endMarked) __builtin_trap();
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
  if (ReadAllValues(bytes, seed, true) != expected) __builtin_trap();
  CheckReadAhead(bytes, seed);
  return 0;
}

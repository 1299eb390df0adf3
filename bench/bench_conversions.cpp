// Micro-benchmarks of the text forms: token to extended, reading from a stream, the exponent form, the
// scan of a mantissa's leading digits.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "number_text/digit_run.h"
#include "number_text/exponent_text.h"
#include "number_text/read_real.h"
#include "number_text/text_to_real.h"
#include "support/fake_platform.h"

namespace {

using namespace prumer;

const std::vector<std::string> kTypical = {"123.456", "0.5", "42", "1e3", "96.499", "914", "7e0", "0.3"};
const std::vector<std::string> kLong = {"12345678901234567890e-17", "98765432109876543210e23",
                                        "31415926535897932384e-40", "27182818284590452353e40"};

void TextToRealTokens(benchmark::State& state, const std::vector<std::string>& tokens) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TextToReal(tokens[i]));
    i = (i + 1) % tokens.size();
  }
}
BENCHMARK_CAPTURE(TextToRealTokens, typical, kTypical);
BENCHMARK_CAPTURE(TextToRealTokens, long, kLong);

void ReadRealLines(benchmark::State& state, const std::vector<std::string>& tokens) {
  std::string text;
  while (text.size() < (1 << 16)) {
    for (const std::string& t : tokens) text += t + "\n";
  }
  std::int64_t values = 0;
  for (auto _ : state) {
    state.PauseTiming();
    testing::FakePlatformScope fake;
    fake->AddInput(text);
    state.ResumeTiming();
    for (;;) {
      bool found;
      Extended v = ReadReal(StdIn, found);
      if (!found) break;
      benchmark::DoNotOptimize(v);
      DiscardLine(StdIn);
      ++values;
    }
  }
  state.SetItemsProcessed(values);
}
BENCHMARK_CAPTURE(ReadRealLines, typical, kTypical);
BENCHMARK_CAPTURE(ReadRealLines, long, kLong);

void ExponentForm(benchmark::State& state) {
  const double values[] = {2.5, 1.0 / 3.0, 8.5e307, 4.9406564584124654e-324, 123456789012345678.0};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(RealToExponentText(FromDouble(values[i])));
    i = (i + 1) % 5;
  }
}
BENCHMARK(ExponentForm);

// The first sixteen bytes of long mantissas with the point at any place
// (the long set's lines), or of typical ones with the line's end after them.
std::vector<unsigned char> DigitRunInputs(bool longSet) {
  std::mt19937_64 rng(42);
  std::vector<unsigned char> bytes;
  for (int i = 0; i < 256; ++i) {
    std::string s;
    int length = longSet ? 20 : 1 + static_cast<int>(rng() % 6);
    for (int k = 0; k < length; ++k) s += static_cast<char>('0' + rng() % 10);
    s.insert(rng() % (s.size() + 1), ".");
    s += longSet ? "e-12\n" : "\n";
    s.resize(16, '7');
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
  return bytes;
}

// A template, so that the scan is inlined as the grammar will have it.
template <detail::DigitRun (*Scan)(const unsigned char*)>
void DigitRunScan(benchmark::State& state) {
  std::vector<unsigned char> bytes = DigitRunInputs(state.range(0) != 0);
  std::size_t at = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Scan(bytes.data() + at));
    at = (at + 16) % bytes.size();
  }
  state.SetItemsProcessed(state.iterations());
}
// long:0 is the typical set's, long:1 the long set's.
BENCHMARK_TEMPLATE(DigitRunScan, detail::ScanDigitRunWords)->ArgName("long")->Arg(0)->Arg(1);
#if defined(PRUMER_DIGIT_RUN_VECTOR)
BENCHMARK_TEMPLATE(DigitRunScan, detail::ScanDigitRunVector)->ArgName("long")->Arg(0)->Arg(1);
#endif

}  // namespace

BENCHMARK_MAIN();

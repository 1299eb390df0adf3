// Micro-benchmarks of the extended operations: the build's backend and the software one side by side.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "numeric/extended.h"
#include "numeric/soft/soft_extended.h"

namespace {

using prumer::Extended;

// Fixed seed, so a given build draws the same operands for every benchmark. Each is positive, a
// significand in [1, 2) times 2^-100 to 2^99, so sums, products and quotients stay far from the
// limits of even a double's range. The count of 1024 is a power of two, which the loops below rely
// on to wrap with & 1023.
std::vector<Extended> Operands() {
  std::mt19937_64 rng(1);
  std::vector<Extended> v;
  for (int i = 0; i < 1024; ++i) v.push_back(prumer::FromDouble(std::ldexp(1.0 + static_cast<double>(rng() % 1000000) / 1e6, static_cast<int>(rng() % 200) - 100)));
  return v;
}

// Op is a template argument, so the call is fixed at compile time and can be inlined. Neighbours
// are paired, and the mask pairs element 1023 with element 0.
template <Extended (*Op)(Extended, Extended)>
void Binary(benchmark::State& state) {
  std::vector<Extended> v = Operands();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Op(v[i], v[(i + 1) & 1023]));
    i = (i + 1) & 1023;
  }
}

template <prumer::DoubleStore (*Op)(Extended)>
void Store(benchmark::State& state) {
  std::vector<Extended> v = Operands();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Op(v[i]));
    i = (i + 1) & 1023;
  }
}

// The dialogue's own pairs: a running sum and values of a few digits, and
// digits scaled by a power of ten and stored, as a value line is.
std::vector<double> Doubles() {
  std::mt19937_64 rng(2);
  std::vector<double> v;
  for (int i = 0; i < 1024; ++i) v.push_back(static_cast<double>(rng() % 100000) / 1000.0);
  return v;
}

// Each addition takes the previous sum, so the loop times a dependent chain, not additions that
// could overlap.
template <prumer::DoubleStore (*Op)(double, double)>
void Sum(benchmark::State& state) {
  std::vector<double> v = Doubles();
  double sum = 0.0;
  std::size_t i = 0;
  for (auto _ : state) {
    sum = Op(sum, v[i]).value;
    i = (i + 1) & 1023;
  }
  // One use after the loop is enough, since every step feeds the final sum.
  benchmark::DoNotOptimize(sum);
}

template <prumer::DoubleStore (*Op)(Extended, Extended)>
void Scale(benchmark::State& state) {
  std::mt19937_64 rng(3);
  std::vector<Extended> digits, powers;
  for (int i = 0; i < 1024; ++i) {
    // Both factors fit 64 bits: digits stay below 10^19, and the powers run from 10^0 to 10^19,
    // which is below 2^64.
    digits.push_back(prumer::FromUint64(rng() % 10000000000000000000ull));
    powers.push_back(prumer::FromUint64(static_cast<std::uint64_t>(std::pow(10.0, static_cast<double>(rng() % 20)))));
  }
  std::size_t i = 0;
  for (auto _ : state) {
    // 7 is odd, so the stride still reaches all 1024 powers, in another order than the digits: i =
    // 147 gives 1029 & 1023 = 5.
    benchmark::DoNotOptimize(Op(digits[i], powers[(i * 7) & 1023]));
    i = (i + 1) & 1023;
  }
}

prumer::DoubleStore BuildAddDoubles(double a, double b) { return prumer::AddDoubles(a, b); }
// The in-range form yields a bare value, so false fills the second field to match the signature
// Scale expects.
prumer::DoubleStore BuildMulToDouble(Extended a, Extended b) { return {prumer::MulToDoubleInRange(a, b), false}; }
prumer::DoubleStore BuildDivToDouble(Extended a, Extended b) { return {prumer::DivToDoubleInRange(a, b), false}; }

Extended BuildAddInRange(Extended a, Extended b) { return prumer::AddInRange(a, b); }
Extended BuildMul(Extended a, Extended b) { return prumer::Mul(a, b); }
Extended BuildDiv(Extended a, Extended b) { return prumer::Div(a, b); }
prumer::DoubleStore BuildToDouble(Extended a) { return prumer::ToDouble(a); }

BENCHMARK(Binary<BuildAddInRange>)->Name("build/AddInRange");
BENCHMARK(Binary<BuildMul>)->Name("build/Mul");
BENCHMARK(Binary<BuildDiv>)->Name("build/Div");
BENCHMARK(Store<BuildToDouble>)->Name("build/ToDouble");
BENCHMARK(Binary<prumer::soft::Add>)->Name("soft/Add");
BENCHMARK(Binary<prumer::soft::Mul>)->Name("soft/Mul");
BENCHMARK(Binary<prumer::soft::Div>)->Name("soft/Div");
BENCHMARK(Store<prumer::soft::ToDouble>)->Name("soft/ToDouble");
BENCHMARK(Sum<BuildAddDoubles>)->Name("build/AddDoubles running sum");
BENCHMARK(Sum<prumer::soft::AddDoubles>)->Name("soft/AddDoubles running sum");
BENCHMARK(Sum<prumer::soft::AddDoublesInIntegers>)->Name("soft/AddDoublesInIntegers running sum");
BENCHMARK(Scale<BuildMulToDouble>)->Name("build/MulToDouble by a power of ten");
BENCHMARK(Scale<BuildDivToDouble>)->Name("build/DivToDouble by a power of ten");
BENCHMARK(Scale<prumer::soft::MulToDouble>)->Name("soft/MulToDouble by a power of ten");
BENCHMARK(Scale<prumer::soft::DivToDouble>)->Name("soft/DivToDouble by a power of ten");

}  // namespace

// Spelled out instead of BENCHMARK_MAIN so that the backend behind the build/ rows is printed
// ahead of the results.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("build backend: %s\n", PRUMER_BENCH_BACKEND);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}

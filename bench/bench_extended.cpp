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

std::vector<Extended> Operands() {
  std::mt19937_64 rng(1);
  std::vector<Extended> v;
  for (int i = 0; i < 1024; ++i) v.push_back(prumer::FromDouble(std::ldexp(1.0 + static_cast<double>(rng() % 1000000) / 1e6, static_cast<int>(rng() % 200) - 100)));
  return v;
}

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

Extended BuildAdd(Extended a, Extended b) { return prumer::Add(a, b); }
Extended BuildMul(Extended a, Extended b) { return prumer::Mul(a, b); }
Extended BuildDiv(Extended a, Extended b) { return prumer::Div(a, b); }
prumer::DoubleStore BuildToDouble(Extended a) { return prumer::ToDouble(a); }

BENCHMARK(Binary<BuildAdd>)->Name("build/Add");
BENCHMARK(Binary<BuildMul>)->Name("build/Mul");
BENCHMARK(Binary<BuildDiv>)->Name("build/Div");
BENCHMARK(Store<BuildToDouble>)->Name("build/ToDouble");
BENCHMARK(Binary<prumer::soft::Add>)->Name("soft/Add");
BENCHMARK(Binary<prumer::soft::Mul>)->Name("soft/Mul");
BENCHMARK(Binary<prumer::soft::Div>)->Name("soft/Div");
BENCHMARK(Store<prumer::soft::ToDouble>)->Name("soft/ToDouble");

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("build backend: %s\n", prumer::kExtendedBackendName);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}

// Random tokens over the whole number grammar, and the seed they come from,
// for the tests that hold the program against the exact reference.
#pragma once

#include <cstdint>
#include <string>

namespace prumer::testing {

// A small generator whose sequence is the same on every platform, so that a
// printed seed reproduces a failure anywhere.
class SplitMix {
 public:
  explicit SplitMix(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
  }
  // 0 to n - 1 (n > 0).
  std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(Next() % n); }
  bool OneIn(std::uint32_t n) { return Below(n) == 0; }

 private:
  std::uint64_t state_;
};

// The seed of this run: PRUMER_SEED when set, otherwise new each run.
std::uint64_t RunSeed();
// How many random cases a differential test takes: PRUMER_DIFFERENTIAL_CASES
// when set, otherwise what the build chose (fewer under an emulator).
std::uint32_t DifferentialCases();

// The double that the reference reads token as: its bits once stored.
std::uint64_t StoredBits(const std::string& token);

// A token of the non-negative double v: the fewest digits, from 17 to 20,
// that the reference reads back as v (20 where none does: the conversion
// rounds more than once), the point after any of them and the exponent
// that keeps the value. Where the line need not be of the usual form, now
// and then with a sign and an exponent of a sign and three digits.
std::string ExactToken(double v, SplitMix& rng, bool usualForm);

// One token of 1 to 64 bytes, none of them of code 0 to 32. Most are
// numbers: any structure of sign, digits, point and exponent (with leading
// zeros and exponents up to 99999 in any number of digits); mantissas of 18
// to 21 digits with the point at any place; values by the limits of double
// and extended, and halfway between two doubles; the rest, bytes that the
// grammar refuses somewhere.
std::string RandomToken(SplitMix& rng);

}  // namespace prumer::testing

// Operands that make rounding mistakes show, for the tests that hold the
// extended operations to a second answer: the other backend, or the exact
// reference.
#pragma once

#include <bit>
#include <cstdint>
#include <random>

#include "numeric/extended_type.h"
#include "numeric/soft/wide_math.h"

namespace prumer::testing {

// A second operand whose product with a (or the quotient of a by it) comes
// within a few units of the 64th bit of a double's rounding tie: there the
// first rounding decides the second. sig is a's significand.
inline std::uint64_t NearTiePartner(std::uint64_t sig, bool quotient, std::mt19937_64& rng) {
  std::uint64_t target = (rng() | (std::uint64_t{1} << 63)) & ~std::uint64_t{0x7FF};
  target |= 0x400 + rng() % 3 - 1;  // a double's tie, or a unit to either side
  soft::U128 wide;
  if (quotient) {
    // sig / partner ~ target / 2^63: partner ~ sig * 2^63 / target.
    wide = {sig >> 1, sig << 63};
  } else {
    // sig * partner ~ target * 2^63: partner ~ target * 2^63 / sig.
    wide = {target >> 1, target << 63};
  }
  std::uint64_t divisor = quotient ? target : sig;
  if (wide.hi >= divisor) return rng() | (std::uint64_t{1} << 63);
  std::uint64_t partner = soft::Div128By64(wide.hi, wide.lo, divisor).quotient + rng() % 5 - 2;
  return partner | (std::uint64_t{1} << 63);
}

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

// On i686 the compiler copies doubles through the FPU, where loading a
// signalling NaN is itself the invalid operation, before either backend sees
// it: there the doubles of the mix are quiet.
#if defined(__i386__)
constexpr bool kSignallingDoubles = false;
#else
constexpr bool kSignallingDoubles = true;
#endif

// Operands that find the edges: random bits, but also exponents at the
// ends of both ranges and of the x87 fast path, significands of all ones or
// with long runs of zeros, partners made to sit exactly on a rounding tie,
// and zeros, infinities and NaNs. Left out are the encodings no operation
// makes: unnormals, pseudo-infinities and pseudo-NaNs, which the processor
// rejects, and pseudo-denormals, where the software backend does not give
// the processor's bits (x + 0 keeps the pseudo-denormal that the processor
// normalises, and compares order it by its exponent field).
class OperandSource {
 public:
  explicit OperandSource(std::uint64_t seed) : rng_(seed) {}

  Extended Next() {
    if (Chance(16)) return Special();
    std::uint64_t sig = Significand();
    int exp;
    switch (rng_() % 9) {
      case 0: exp = static_cast<int>(rng_() % 0x7FFF); break;
      case 1: exp = kExtendedBias + static_cast<int>(rng_() % 130) - 65; break;       // around 1
      case 2: exp = kExtendedBias + 1023 + static_cast<int>(rng_() % 6) - 3; break;  // double overflow
      case 3: exp = kExtendedBias - 1022 - static_cast<int>(rng_() % 70); break;     // double subnormals
      case 4: exp = 0x7FFE - static_cast<int>(rng_() % 70); break;                   // extended overflow
      case 5: exp = static_cast<int>(rng_() % 70); break;                            // extended denormals
      case 6: exp = (Chance(2) ? 0x1FFF : 0x5FFE) + static_cast<int>(rng_() % 7) - 3; break;  // x87 fast path
      default: exp = kExtendedBias + static_cast<int>(rng_() % 4000) - 2000; break;
    }
    if (exp <= 0) {
      exp = 0;
      sig >>= rng_() % 64;  // a denormal, integer bit clear
      sig &= ~kTop;
    } else {
      sig |= kTop;
    }
    return {sig, static_cast<std::uint16_t>(exp | Sign())};
  }

  // A partner whose lowest set bit lands half an ulp below a: a + b then
  // sits on a tie (or near one), where rounding mistakes show.
  Extended TiePartner(Extended a) {
    int exp = ExponentField(a) - 64 - static_cast<int>(rng_() % 3);
    if (exp <= 0 || exp >= 0x7FFF) return Next();
    std::uint64_t sig = kTop | (rng_() % 4 == 0 ? 0 : (rng_() & 0xFF));
    return {sig, static_cast<std::uint16_t>(exp | Sign())};
  }

  // Doubles near the largest finite one, subnormals, zeros, infinities and
  // NaNs, and random bits.
  double NextDouble() {
    std::uint64_t bits;
    switch (rng_() % 8) {
      case 0: bits = 0x7FE0000000000000ull | (rng_() >> 12); break;
      case 1: bits = rng_() >> (12 + rng_() % 52); break;
      case 2: {
        std::uint64_t payload = (rng_() >> 13) | 1;  // below the quiet bit, not zero
        const std::uint64_t specials[] = {0, 0x7FF0000000000000ull, 0x7FF8000000000000ull | payload,
                                          0x7FF0000000000000ull | payload};
        bits = specials[rng_() % 4];
        break;
      }
      default: bits = rng_(); break;
    }
    bits |= static_cast<std::uint64_t>(Sign()) << 48;
    bool nan = (bits & 0x7FF0000000000000ull) == 0x7FF0000000000000ull && (bits & 0xFFFFFFFFFFFFFull) != 0;
    if (nan && !kSignallingDoubles) bits |= 0x0008000000000000ull;
    return std::bit_cast<double>(bits);
  }

  // A double that a sum with d lines up with inside the extended's 64 bits
  // or just past them: exponents up to 70 apart either way, and fractions of
  // runs of ones and zeros, so the sum lands on or near a double's midpoint
  // once rounded to 64 bits, where rounding twice differs from once.
  double SumPartner(double d) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
    int exp = static_cast<int>((bits >> 52) & 0x7FF) + static_cast<int>(rng_() % 141) - 70;
    if (exp <= 0 || exp >= 0x7FF) return NextDouble();
    std::uint64_t fraction = rng_() >> 12;
    switch (rng_() % 4) {
      case 0: fraction = (~0ull << (rng_() % 53)) & 0xFFFFFFFFFFFFFull; break;
      case 1: fraction = (0xFFFFFFFFFFFFFull >> (rng_() % 53)) ^ (Chance(2) ? 0 : 1); break;
      case 2: fraction &= ~0ull << (rng_() % 53); break;
      default: break;
    }
    std::uint64_t sign = Chance(4) ? ~bits & kTop : bits & kTop;
    return std::bit_cast<double>(sign | static_cast<std::uint64_t>(exp) << 52 | fraction);
  }

  bool Chance(int in) { return rng_() % static_cast<std::uint64_t>(in) == 0; }

 private:
  std::uint16_t Sign() { return (rng_() & 1) != 0 ? 0x8000 : 0; }
  std::uint64_t Significand() {
    switch (rng_() % 5) {
      case 0: return ~0ull << (rng_() % 12);
      case 1: return (rng_() >> (rng_() % 64)) << (rng_() % 64);
      case 2: return 0xFFFFFFFFFFFFF800ull | (rng_() & 0x7FF);  // near the double rounding boundary
      default: return rng_();
    }
  }
  Extended Special() {
    std::uint64_t payload = (rng_() >> 2) | 1;  // below the quiet bit, not zero
    switch (rng_() % 5) {
      case 0: return {0, Sign()};
      case 1: return {kTop, static_cast<std::uint16_t>(0x7FFF | Sign())};
      case 2: return {kTop | (std::uint64_t{1} << 62) | (rng_() >> 2), static_cast<std::uint16_t>(0x7FFF | Sign())};
      case 3: return {kTop | payload, static_cast<std::uint16_t>(0x7FFF | Sign())};  // signalling
      default: return {kTop, static_cast<std::uint16_t>(kExtendedBias | Sign())};
    }
  }
  std::mt19937_64 rng_;
};

}  // namespace prumer::testing

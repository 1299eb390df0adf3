// Tiny exact arithmetic for tests: big unsigned integers and their nearest
// 64-bit-significand rounding, independent of the program's own code.
#pragma once

#include <cstdint>
#include <vector>

#include "numeric/extended.h"

namespace prumer::testing {

class BigUnsigned {
 public:
  explicit BigUnsigned(std::uint64_t v = 0) {
    while (v != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(v));
      v >>= 32;
    }
  }
  static BigUnsigned PowerOfTen(int n) {
    BigUnsigned r(1);
    for (int i = 0; i < n; ++i) r.MulSmall(10);
    return r;
  }
  void MulSmall(std::uint32_t m) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs_) {
      std::uint64_t p = static_cast<std::uint64_t>(limb) * m + carry;
      limb = static_cast<std::uint32_t>(p);
      carry = p >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }
  int BitLength() const {
    if (limbs_.empty()) return 0;
    int n = static_cast<int>(limbs_.size() - 1) * 32;
    for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1) ++n;
    return n;
  }
  bool Bit(int i) const {
    auto limb = static_cast<std::size_t>(i / 32);
    return limb < limbs_.size() && ((limbs_[limb] >> (i % 32)) & 1) != 0;
  }
  // The nearest extended, ties to even, by looking at the bits one by one.
  Extended NearestExtended() const {
    int length = BitLength();
    int e = length - 1;
    std::uint64_t sig = 0;
    for (int i = 0; i < 64; ++i) sig = (sig << 1) | static_cast<std::uint64_t>(length - 1 - i >= 0 && Bit(length - 1 - i));
    int roundBit = length - 65;
    if (roundBit >= 0 && Bit(roundBit)) {
      bool sticky = false;
      for (int i = 0; i < roundBit; ++i) sticky = sticky || Bit(i);
      if (sticky || (sig & 1) != 0) {
        ++sig;
        if (sig == 0) {
          sig = std::uint64_t{1} << 63;
          ++e;
        }
      }
    }
    return {sig, static_cast<std::uint16_t>(e + kExtendedBias)};
  }

 private:
  std::vector<std::uint32_t> limbs_;  // least significant first
};

inline Extended ExtendedOf(double d) { return FromDouble(d); }

}  // namespace prumer::testing
